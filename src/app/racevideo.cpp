/*
 * Finds a race card's labels and buttons by object name, builds the race key from its date, race
 * text and post time, and enables the video buttons by asking JV-Link whether a video exists.
 * setCardVideoButtons and switchVideoControls set the buttons from the current state;
 * checkCardVideos only turns on buttons still off, so a repeated poll asks JV-Link less. A missing
 * button is skipped and a missing label reads as empty text.
 */
#include "app/racevideo.h"

#include "app/globals.h"
#include "platform/jvlink.h"
#include "platform/numfmt.h"
#include "platform/ui/msgbox.h"
#include "store/code_tables.h"
#include "store/text_helpers.h"

#include <QAbstractButton>
#include <QLabel>

namespace {

QString labelText(const QWidget& w, const char* name)
{
    const auto* l = w.findChild<QLabel*>(QString::fromLatin1(name));
    return l ? l->text() : QString();
}

void enable(QWidget& w, const char* name, bool on)
{
    if (auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(name)))
        b->setEnabled(on);
}

bool enabled(const QWidget& w, const char* name)
{
    // The button's own state: a window locked meanwhile keeps its buttons as they were.
    const auto* b = w.findChild<QAbstractButton*>(QString::fromLatin1(name));
    return b && b->isEnabledTo(&w);
}

} // namespace

RaceVideoKey raceVideoKey(const QString& date, const QString& raceNum, const QString& postTime)
{
    // The text is cut by Shift-JIS bytes: two full-width characters take four bytes, so left(4) is
    // the racecourse name and mid(4, 2) the two digits before "R"; "東京11R" gives 東京 and 11.
    const QByteArray rn = Cnv_Uni_SJIS(raceNum);
    QString name = Cnv_SJIS_Uni(rn.left(4));
    const QString number = Cnv_SJIS_Uni(rn.mid(4, 2));
    // Only a local race, marked by the full-width colon text, renames the four shared racecourses
    // before the code lookup.
    if (postTime == QStringLiteral("--：--")) {
        static const std::pair<const char*, const char*> local[] = {
            {"札幌", "札チ"}, {"函館", "函チ"}, {"新潟", "新チ"}, {"中京", "中チ"}};
        for (const auto& [central, localName] : local)
            if (name == QString::fromUtf8(central))
                name = QString::fromUtf8(localName);
    }
    // For date "20240526" and race "11" the key is 20240526, the racecourse code, then 11; "00" or
    // non-digit text gives hasRace false.
    return {date.left(4) + date.mid(4, 4) + Cnv_Name_JyoCD(name) + number, numfmt::strToIntDef(number, 0) != 0};
}

RaceVideoKey raceVideoKey(const QWidget& card)
{
    return raceVideoKey(labelText(card, "lbl_Date"), labelText(card, "lbl_RaceNum"), labelText(card, "lbl_h_time"));
}

bool isRaceCard(const QWidget& w)
{
    return w.windowTitle().contains(QStringLiteral("出馬表"));
}

bool isCentralRaceCard(const QWidget& w)
{
    return isRaceCard(w) && !w.windowTitle().contains(QStringLiteral("地方重賞予想"));
}

void setCardVideoButtons(QWidget& card, TJVLink& jv, int jvVersion, bool raceVtr)
{
    // With the videos off, JV-Link is not asked at all.
    if (!raceVtr) {
        for (const char* b : {"btnCKGet", "btnVtr", "btnPdk"})
            enable(card, b, false);
        return;
    }
    enable(card, "btnCKGet", jvVersion >= 430);
    const RaceVideoKey k = raceVideoKey(card);
    // Without a race only the two video buttons go off; btnCKGet keeps its version-based state.
    if (!k.hasRace) {
        enable(card, "btnVtr", false);
        enable(card, "btnPdk", false);
        return;
    }
    // Only a result above 0 counts as available; 0 and negative codes disable the button.
    enable(card, "btnVtr", jv.JVMVCheck(k.key) > 0);
    enable(card, "btnPdk", jvVersion >= 430 && jv.JVMVCheckWithType(QStringLiteral("01"), k.key) > 0);
}

void switchVideoControls(QWidget& window, TJVLink& jv, int jvVersion, bool raceVtr)
{
    if (isCentralRaceCard(window))
        setCardVideoButtons(window, jv, jvVersion, raceVtr);
    else if (window.windowTitle().contains(QStringLiteral("競走馬データ")))
        enable(window, "btnMvlstGet", raceVtr);
    else if (window.windowTitle().contains(QStringLiteral("調教映像一覧")))
        enable(window, "btnUpdList", raceVtr);
}

void checkCardVideos(QWidget& card, TJVLink& jv, int jvVersion)
{
    const RaceVideoKey k = raceVideoKey(card);
    if (!k.hasRace) {
        enable(card, "btnVtr", false);
        enable(card, "btnPdk", false);
        return;
    }
    // A button already enabled is never turned off here: the poll only finds videos that have
    // appeared since.
    if (!enabled(card, "btnVtr"))
        enable(card, "btnVtr", jv.JVMVCheck(k.key) > 0);
    // Below version 430 the paddock button is forced off on every pass.
    if (jvVersion < 430)
        enable(card, "btnPdk", false);
    else if (!enabled(card, "btnPdk"))
        enable(card, "btnPdk", jv.JVMVCheckWithType(QStringLiteral("01"), k.key) > 0);
}

void Play_Race_Video(QWidget* parent, TJVLink& jv, const QString& key)
{
    // Checking first lets a race without a video get its own message instead of a play error code.
    if (jv.JVMVCheck(key) <= 0) {
        showMessage(parent, kAppCaption, QStringLiteral("当該レースの映像はありません"), MsgIcon::Error);
        return;
    }
    const int rc = jv.JVMVPlay(key);
    // A non-negative result is success and shows nothing.
    if (rc >= 0)
        return;
    showMessage(parent, kAppCaption,
                rc == -504 ? QStringLiteral("サーバーメンテナンス中です")
                           : QStringLiteral("再生エラー コード：") + QString::number(rc),
                MsgIcon::Error);
}
