#pragma once

// The program's look, set once for the whole application before the main window is
// built: the classic style of flat toolbars, etched group boxes and dotted tree
// lines, the platform's sans-serif at 8 pt, the application icon and Qt's own texts in
// German.
void ApplyLook();
