#pragma once

#include <QDialog>
#include <string>

class Bevel;
class QFrame;
class QLabel;
class QPushButton;
class Shape;

// The about window: borderless, modal, 258 x 88, centred on the desktop, showing
// the program's name, a notice, the date and time of the executable file and the
// application icon. It closes on OK, on any mouse button pressed on the grey face
// and on a click beside the face; Escape does nothing. It deletes itself when closed.
class TFinfo final : public QDialog {
    Q_OBJECT

public:
    // executablePath names the file whose last-write time is shown; timeLocale
    // names the locale of its formats (empty: the user's). Throws DateEncodeError
    // when that time cannot be read or held as a file date; no window is left then.
    explicit TFinfo(const std::string& executablePath, QWidget* parent = nullptr, const std::string& timeLocale = {});

    // ---- components, in the order they are created and drawn ----
    Shape* Shape1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    Bevel* Bevel1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* revision = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Button1 = nullptr;

    // ---- handlers ----
    void FormCreate(const std::string& executablePath, const std::string& timeLocale);
    void FormClick();
    void Shape1MouseDown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void createComponents();
    void createTitle();
    void createTexts();
    void createIcon();
    void makeComponentsTakeTheMouse();
    void placeRevision();
    void centreOnDesktop();
};
