#pragma once

#include <QString>

// The German usage text of --help, ending in a line break.
QString HelpText();
