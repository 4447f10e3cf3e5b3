/*
 * Holds the process-wide values the frame sets at start; gYsMark's element 0 stays empty, and
 * gMarkNum starts at 8.
 */
#include "store/globals.h"

QString gDataDir;
QString gExeDir;
QString gFileDir;
QString gMkFld;
QString gYsMark[9] = {QString(),
                      QStringLiteral("◎"), QStringLiteral("○"), QStringLiteral("▲"), QStringLiteral("△"),
                      QStringLiteral("×"), QStringLiteral("☆"), QStringLiteral("＊"), QStringLiteral("注")};
int gMarkNum = 8;
