#include "app/option_rules.h"

#include "platform/fontfaces.h"
#include "platform/inifile.h"
#include "platform/inipath.h"
#include "platform/numfmt.h"
#include "store/marks.h"

#include <QFile>
#include <QFileInfo>

QString rateText(int position)
{
    if (position >= 1000)
        return QStringLiteral("1.000");
    return QStringLiteral("0.") + numfmt::zeroPad(position, 4).mid(1);
}

QString stgPosText(int position)
{
    if (position < -5 || position > 5)
        return QStringLiteral("0");
    return position > 0 ? QStringLiteral("+") + QString::number(position) : QString::number(position);
}

int kakoClrIndex(const QString& kakoClr)
{
    if (kakoClr == u"1")
        return 1;
    if (kakoClr == u"2")
        return 2;
    return 0;
}

int kakoModeIndex(const QString& kakoMode)
{
    const int mode = numfmt::strToIntDef(kakoMode, 1);
    return mode >= 1 && mode <= 4 ? mode - 1 : 0;
}

bool markAvailable(int n, int markNum)
{
    return n <= markNum;
}

QString markError(const QString& symbol, const QStringList& shown)
{
    if (symbol.isEmpty())
        return QStringLiteral("空白以外の文字を入力してください。");
    if (symbol.contains(u'_'))
        return QStringLiteral("アンダーバーは使用できません。");
    if (shown.contains(symbol))
        return QStringLiteral("\"") + symbol + QStringLiteral("\"は使用中です。別の文字列を入力してください。");
    return {};
}

OptionForm Rd_Option_Form(const IniFile& ini, const QString& exeDir, const QString& fileDir, int jvVersion)
{
    // The values the start-up reads the same way: horse-mark folder, marks, mark count, offset,
    // the switches.
    const StartSettings s = Rd_Start_Settings(&ini, exeDir, jvVersion);
    auto rd = [&ini](const char* section, const char* key) {
        return ini.readString(QString::fromLatin1(section), QString::fromLatin1(key));
    };
    auto rate = [&](const char* key) { return std::clamp(numfmt::strToIntDef(rd("DSP_SET", key), 0), 0, 1000); };
    OptionForm f;
    // A correction is written back only where the file holds another text, so that an opening
    // rewrites no value that the user or another copy of the program set.
    auto writeBack = [&](const QString& section, const QString& key, const QString& value) {
        if (ini.readString(section, key) != value)
            f.writes.append({section, key, value});
    };

    f.chbTicked = rd("BABA_DAT", "cmp_chi_idx") == u"1";
    if (!f.chbTicked)
        writeBack(QStringLiteral("BABA_DAT"), QStringLiteral("cmp_chi_idx"), QString());
    const QString chFile = rd("CH_DATA", "file");
    if (chFile.isEmpty()) {
        f.chFile = fileDir + QStringLiteral("babadif.csv");
        writeBack(QStringLiteral("CH_DATA"), QStringLiteral("file"), pathToIni(f.chFile));
    } else {
        // A value that names nothing (a file of another host) is shown as written.
        f.chFile = pathFromIni(chFile);
        f.chFileMissing = f.chFile.isEmpty() || !QFileInfo::exists(f.chFile);
        if (f.chFile.isEmpty())
            f.chFile = chFile;
    }

    f.videos = jvVersion >= 240;
    f.raceVtr = s.raceVtr;
    f.vtrChk = s.vtrChk;
    f.fukuAllTmUpd = s.fukuAllTmUpd;
    f.kakoClr = kakoClrIndex(rd("DSP_SET", "kako_clr"));
    f.renRate = rate("ren_rate");
    f.fukRate = rate("fuk_rate");
    f.kakoMode = kakoModeIndex(rd("DSP_SET", "kako_mode"));
    f.storedRenRate = s.renRate;
    f.storedFukRate = s.fukRate;
    f.storedKakoMode = s.kakoMode - 1;

    // The mark folder and the marks with the start-up's corrections (a folder that is not there
    // now stays the user's choice in the file; only this run uses the default folder).
    f.mkFld = s.mkFld;
    for (int n = 1; n <= 8; ++n)
        f.marks[n] = s.ysMark[n];
    for (const IniKey& k : s.writes)
        if (k.key == u"mkfld" || k.key.startsWith(u"mrk"))
            writeBack(k.section, k.key, k.value);
    f.markNum = s.markNum;

    f.oddAdd = rd("COMP_IDX", "oddadd") == u"1";
    f.taiAdd = rd("COMP_IDX", "taiadd") == u"1";
    f.bcdAdd = rd("COMP_IDX", "bcdadd") == u"1";
    f.updChk = s.updChk;
    f.newDlg = s.newDlg.value_or(false);
    f.stgPos = s.stgPos;
    return f;
}

bool OptionFile::write(const QList<IniKey>& keys, const std::function<bool(const IniFile& onDisk)>& agree)
{
    IniFile ini(m_path, LinkAtName::Followed); // the settings file (settingsFile())
    if (!ini.loaded()) { // writing an unread file would drop the lines that could not be read
        m_why = ini.errorString();
        return false;
    }
    for (const IniKey& k : keys)
        ini.writeString(k.section, k.key, k.value);
    bool agreed = true;
    FileStamp left;
    const bool saved = ini.save(
        [&](const IniFile& disk) {
            agreed = !agree || agree(disk);
            return agreed;
        },
        &left);
    if (!saved) {
        m_why = ini.errorString();
        return false;
    }
    if (agreed)
        m_mine = left;
    return true;
}

bool OptionFile::untouched() const
{
    return fileStamp(QFile::encodeName(m_path)) == m_mine;
}

int ArrowKey::value(const IniFile& ini) const
{
    const int v = numfmt::strToIntDef(ini.readString(m_section, m_key), m_fallback);
    return v >= m_min && v <= m_max ? v : m_fallback;
}

std::optional<int> ArrowKey::press(OptionFile& file, int steps, int known) const
{
    // The step is taken from the value the save finds; where another copy stored another since
    // this program last read it, the press is taken again from that one.
    int from = known;
    for (;;) {
        const int to = std::clamp(from + steps, m_min, m_max);
        int held = from;
        const bool saved = file.write({{m_section, m_key, QString::number(to)}}, [&](const IniFile& disk) {
            held = value(disk);
            return held == from && to != from;
        });
        if (!saved)
            return std::nullopt;
        if (held == from)
            return to;
        from = held;
    }
}

std::optional<CloseWrite> closeWrite(const CloseKey& k, int now)
{
    if (now == k.stored)
        return std::nullopt;
    CloseWrite w{{QStringLiteral("DSP_SET"), QString::fromLatin1(k.key), QString::number(now)}, std::nullopt};
    if (now == k.shown)
        w.whileText = k.text;
    return w;
}

bool storeCloseWrites(OptionFile& file, QList<CloseWrite> writes)
{
    // A write the file no longer allows is left out and the others saved again: each round
    // leaves out one more or ends.
    while (!writes.isEmpty()) {
        QList<IniKey> keys;
        for (const CloseWrite& w : writes)
            keys.append(w.key);
        QList<CloseWrite> stale;
        const bool saved = file.write(keys, [&](const IniFile& disk) {
            stale.clear();
            for (const CloseWrite& w : writes)
                if (w.whileText && disk.readString(w.key.section, w.key.key) != *w.whileText)
                    stale.append(w);
            return stale.isEmpty();
        });
        if (!saved || stale.isEmpty())
            return saved;
        for (const CloseWrite& w : stale)
            writes.removeOne(w);
    }
    return true;
}

MarkStored storeMark(OptionFile& file, int n, const QString& symbol)
{
    MarkStored r;
    r.message = markError(symbol, {});
    if (!r.message.isEmpty())
        return r;
    // Duplicates are those of the file as the save finds it: another copy of the program may
    // have changed its marks since this window read them.
    r.saved = file.write({{QStringLiteral("YS_MARK"), QStringLiteral("mrk") + QString::number(n), symbol}},
                         [&](const IniFile& disk) {
                             r.marks.clear();
                             for (int m = 1; m <= 8; ++m)
                                 r.marks.append(storedMark(&disk, m));
                             r.message = markError(symbol, r.marks);
                             return r.message.isEmpty();
                         });
    if (!r.saved) {
        r.marks.clear();
    } else if (r.message.isEmpty()) {
        r.marks[n - 1] = symbol;
        if (const QStringList lacking = marksNoFaceDraws({symbol}); !lacking.isEmpty())
            r.warning = marksNoFaceText(lacking);
    }
    return r;
}
