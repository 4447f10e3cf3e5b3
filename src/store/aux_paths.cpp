#include "store/aux_paths.h"

#include "platform/numfmt.h"
#include "store/code_table_util.h"
#include "store/globals.h"
#include "store/paths.h"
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
    bool ok = true;
    const QString year = storepath::part(Year, 0, ok);
    return storepath::build(ok, QStringLiteral("BB/%1/BB%1%2.sdt").arg(year, QChar(quarter)));
}

QString Mk_FK_Path(const QString& BanusiCode)
{
    // The picture is drawn into this path, so the code must be a plausible one; an empty code
    // names the bare "FK.bmp".
    const bool ok = BanusiCode.isEmpty() || storepath::isCode(BanusiCode);
    return storepath::build(ok, QStringLiteral("FK/FK%1.bmp").arg(BanusiCode));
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
    // Both parts come from a race record; a part that is no plausible code names no file.
    bool ok = true;
    const QString year = storepath::part(Cnv_SJIS_Uni(Trm_Ansi_Both(Cnv_Uni_SJIS(Year).mid(2, 2))), 0, ok);
    const QString meeting = storepath::part(Cnv_SJIS_Uni(Cnv_Uni_SJIS(Kaiji).mid(1, 1)), 0, ok);
    if (!ok)
        return QString();
    return gMkFld + QStringLiteral("UM") + year + meeting + letter + QStringLiteral(".DAT");
}
