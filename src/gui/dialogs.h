#pragma once

#include <QString>

class QWidget;

// The dialogs the main window uses, behind one small interface so tests can answer
// them and read what they showed. QtDialogs shows the real ones.
class Dialogs {
public:
    enum class Kind { Confirmation, Warning };

    virtual ~Dialogs() = default;

    // Input dialog: caption, prompt, one field prefilled with value (at most 255
    // characters, or as many as a longer value has, so that it shows whole), "OK" and
    // "Abbrechen". True when OK was pressed; value then holds the text.
    virtual bool InputQuery(const QString& caption, const QString& prompt, QString& value) = 0;

    // Message dialog with "&Ja" and "&Nein"; true only for "&Ja".
    virtual bool AskYesNo(Kind kind, const QString& text) = 0;

    // The general error display: stop icon, one OK button.
    virtual void ShowError(const QString& caption, const QString& text) = 0;
};

class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent) : m_parent(parent) {}
    bool InputQuery(const QString& caption, const QString& prompt, QString& value) override;
    bool AskYesNo(Kind kind, const QString& text) override;
    void ShowError(const QString& caption, const QString& text) override;

private:
    QWidget* m_parent;
};
