#include "store/aux_paths.h"

#include "platform/numfmt.h"
#include "store/code_table_util.h"
#include "store/globals.h"
#include "store/text_helpers.h"

namespace {

constexpr codetable::CodeText kJyoChar[] = {
    {u"01", u"札"}, {u"02", u"函"}, {u"03", u"福"}, {u"04", u"新"}, {u"05", u"東"},
    {u"06", u"中"}, {u"07", u"名"}, {u"08", u"京"}, {u"09", u"阪"}, {u"10", u"小"},
};

} // namespace

QString Mk_BB_Path(const QString& Year, const QString& MonthDay)
{
    const int month = numfmt::strToIntDef(Cnv_Uni_SJIS(MonthDay).left(2), 0);
    const char16_t quarter = month >= 1 && month <= 3 ? u'A'
        : month >= 4 && month <= 6                    ? u'B'
        : month >= 7 && month <= 9                    ? u'C'
                                                      : u'D';
    return gDataDir + QStringLiteral("BB/") + Year + QStringLiteral("/BB") + Year + QChar(quarter) + QStringLiteral(".sdt");
}

QString Mk_FK_Path(const QString& BanusiCode)
{
    return gDataDir + QStringLiteral("FK/FK") + BanusiCode + QStringLiteral(".bmp");
}

QString Cnv_JyoCD_Char(const QString& JyoCD)
{
    return codetable::lookup(kJyoChar, JyoCD);
}

QString Mk_TGY_Path(const QString& Year, const QString& JyoCD, const QString& Kaiji)
{
    const QString letter = Cnv_JyoCD_Char(JyoCD);
    if (letter.isEmpty())
        return QString();
    const QByteArray year = Trm_Ansi_Both(Cnv_Uni_SJIS(Year).mid(2, 2));
    const QByteArray meeting = Cnv_Uni_SJIS(Kaiji).mid(1, 1);
    return gMkFld + QStringLiteral("UM") + Cnv_SJIS_Uni(year) + Cnv_SJIS_Uni(meeting) + letter + QStringLiteral(".DAT");
}
