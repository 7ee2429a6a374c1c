#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <unicode/coll.h>
#include <unicode/utypes.h>
#include <vector>

// The collator of the tree's order (see collation.h), in two ways to one result.
//
// Building it from its rules costs tens of milliseconds, most of it ICU's one-time
// preparation of normalisation data, and the program would pay that at every start.
// So the build compiles the rules once into an image (CollatorImage), the program
// loads that image (CollatorFromImage, a fraction of a millisecond) and builds from the
// rules only when this ICU cannot read it.

// Raised when ICU fails; what() says in German that the entries cannot be sorted.
[[noreturn]] void ThrowCollationError(UErrorCode status);

// Built from the rules; raises std::runtime_error (ThrowCollationError) when ICU fails.
std::unique_ptr<icu::Collator> CollatorFromRules();

// The compiled form of a collator made by CollatorFromRules().
std::vector<std::uint8_t> CollatorImage(const icu::Collator& collator);

// The collator of such an image, with the tree's attributes; nullptr when this ICU
// does not read it (an image written by another ICU version, or a damaged one). The
// collator reads the image's bytes where they are: they must outlive it.
std::unique_ptr<icu::Collator> CollatorFromImage(std::span<const std::uint8_t> image);
