// Placeholder until the runner and horse layouts land on main; replaced then.
#include "records.h"
namespace jvgen {
QByteArray seRecord(const World&, const Race&, const Runner&, char, const QDate&) { QByteArray b(555, ' '); b[0]='S'; b[1]='E'; b[553]='\r'; b[554]='\n'; return b; }
QByteArray umRecord(const World&, const Horse&, const QDate&) { QByteArray b(1609, ' '); b[0]='U'; b[1]='M'; b[1607]='\r'; b[1608]='\n'; return b; }
}
