#include "platform/collation_rules.h"

#include <QCoreApplication>
#include <stdexcept>
#include <unicode/tblcoll.h>

namespace {

// Tailoring of ICU's root order (written with literal characters: escapes in a rule
// string load without error and without effect). The ASCII punctuation follows the
// blank in code order, with "+<=>" moved after "~"; hyphen and apostrophe are absent
// because they never reach the collator. "ß" is "ss", and the ligatures are their
// two letters, as Windows expands them.
constexpr const char* kRules = R"(& ' ' < '!' < '"' < '#' < '$' < '%' < '&' < '(' < ')' < '*' < ',' < '.' < '/'
    < ':' < ';' < '?' < '@' < '[' < '\' < ']' < '^' < '_' < '`' < '{' < '|' < '}' < '~'
    < '+' < '<' < '=' < '>'
    & ss = ß & ae = æ & AE = Æ & oe = œ & OE = Œ)";

// Tertiary strength with blanks and punctuation not ignorable: every character counts,
// accents before case, lower case first.
void SetTreeAttributes(icu::Collator& collator, UErrorCode& status)
{
    collator.setStrength(icu::Collator::TERTIARY);
    collator.setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, status);
    collator.setAttribute(UCOL_CASE_FIRST, UCOL_LOWER_FIRST, status);
}

} // namespace

void ThrowCollationError(UErrorCode status)
{
    throw std::runtime_error(
        QCoreApplication::translate("Collation", "Die Einträge können nicht sortiert werden (ICU-Fehler %1)")
            .arg(QString::fromLatin1(u_errorName(status)))
            .toStdString());
}

std::unique_ptr<icu::Collator> CollatorFromRules()
{
    UErrorCode status = U_ZERO_ERROR;
    auto collator = std::make_unique<icu::RuleBasedCollator>(icu::UnicodeString::fromUTF8(kRules), status);
    if (U_SUCCESS(status))
        SetTreeAttributes(*collator, status);
    if (U_FAILURE(status))
        ThrowCollationError(status);
    return collator;
}

std::vector<std::uint8_t> CollatorImage(const icu::Collator& collator)
{
    const auto* ruleBased = dynamic_cast<const icu::RuleBasedCollator*>(&collator);
    if (!ruleBased)
        ThrowCollationError(U_UNSUPPORTED_ERROR);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t size = ruleBased->cloneBinary(nullptr, 0, status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        ThrowCollationError(status);
    std::vector<std::uint8_t> image(static_cast<std::size_t>(size));
    status = U_ZERO_ERROR;
    ruleBased->cloneBinary(image.data(), size, status);
    if (U_FAILURE(status))
        ThrowCollationError(status);
    return image;
}

std::unique_ptr<icu::Collator> CollatorFromImage(std::span<const std::uint8_t> image)
{
    UErrorCode status = U_ZERO_ERROR;
    // An image holds only the tailoring; it is read on top of the root order.
    const std::unique_ptr<icu::Collator> root(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    const auto* base = dynamic_cast<const icu::RuleBasedCollator*>(root.get());
    if (U_FAILURE(status) || !base)
        return nullptr;
    auto collator =
        std::make_unique<icu::RuleBasedCollator>(image.data(), static_cast<int32_t>(image.size()), base, status);
    if (U_SUCCESS(status))
        SetTreeAttributes(*collator, status);
    if (U_FAILURE(status))
        return nullptr;
    return collator;
}
