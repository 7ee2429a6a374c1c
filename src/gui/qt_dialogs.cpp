// The real dialogs of the main window.
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>

#include "gui/dialogs.h"

namespace {

constexpr int InputMaxLength = 255;

} // namespace

bool QtDialogs::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    QInputDialog dialog(m_parent);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setOkButtonText(QObject::tr("OK"));
    dialog.setCancelButtonText(QObject::tr("Abbrechen"));
    // A longer text (a note written elsewhere) shows whole: cut to the limit, "OK"
    // without a change would store the shortened text.
    dialog.setTextValue(value);
    if (auto* field = dialog.findChild<QLineEdit*>())
        field->setMaxLength(std::max<int>(InputMaxLength, static_cast<int>(value.size())));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    value = dialog.textValue();
    return true;
}

bool QtDialogs::AskYesNo(Kind kind, const QString& text)
{
    const bool confirmation = kind == Kind::Confirmation;
    QMessageBox box(confirmation ? QMessageBox::Question : QMessageBox::Warning,
                    confirmation ? QObject::tr("Bestätigung") : QObject::tr("Warnung"), text, QMessageBox::NoButton,
                    m_parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* yes = box.addButton(QObject::tr("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QObject::tr("&Nein"), QMessageBox::NoRole);
    box.setDefaultButton(yes); // Enter
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void QtDialogs::ShowError(const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::NoButton, m_parent);
    box.setTextFormat(Qt::PlainText);
    QPushButton* ok = box.addButton(QObject::tr("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}
