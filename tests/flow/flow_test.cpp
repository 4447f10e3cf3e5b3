// The program as a user meets it: every window registered as at program start, the local
// JV-Link stand-in over a small generated feed, the registration from the menu, the race list
// and a race card checked against the stored records, then every command of the main menu.
#include "program_fixture.h"

namespace {

TEST_F(ProgramFlow, RegisterOpenTheRaceListAndACardThenEveryMenuCommand)
{
    const appclock::FixedNow evening(QDateTime(QDate(2024, 6, 2), QTime(20, 0)));
    const jvgen::FeedSummary feed = makeFeed();

    // First start: nothing registered, the data commands are off.
    top = std::make_unique<TfrTop>(std::make_unique<LocalJVLink>(home.path()));
    ASSERT_TRUE(top->FormCreate());
    show();
    for (const QString& name : TfrTop::dataCommands())
        EXPECT_FALSE(top->menuItem(name)->isEnabled()) << name.toStdString();

    // 更新 → JRA-VANからデータを追加, 登録開始: the setup registers the feed.
    top->menuItem(QStringLiteral("mnuSetUp"))->trigger();
    ASSERT_NE(frDataGet, nullptr);
    EXPECT_EQ(frDataGet->windowTitle(), QStringLiteral("JRA-VANデータ登録<セットアップ>"));
    EXPECT_FALSE(top->menuItem(QStringLiteral("mnuSetUp"))->isEnabled());
    boxes.clear();
    frDataGet->findChild<QPushButton*>(QStringLiteral("btnDataAdd"))->click();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("セットアップ処理が完了しました"));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Information);
    EXPECT_EQ(frDataGet->windowTitle(), QStringLiteral("JRA-VANデータ登録"));
    for (const QString& name : TfrTop::dataCommands())
        EXPECT_TRUE(top->menuItem(name)->isEnabled()) << name.toStdString();
    // A second press runs a normal update: the setup never reads the special registrations, so
    // it reads them now; a third finds nothing new.
    for (const char* text : {"データ登録を完了しました", "最新のデータが登録されています"}) {
        boxes.clear();
        frDataGet->findChild<QPushButton*>(QStringLiteral("btnDataAdd"))->click();
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].text, QString::fromUtf8(text));
    }
    frDataGet->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
    settle();
    EXPECT_EQ(frDataGet, nullptr);
    EXPECT_TRUE(top->menuItem(QStringLiteral("mnuSetUp"))->isEnabled());

    // ファイル → レース一覧を開く: the list shows its whole client area and the races of the day.
    top->menuItem(QStringLiteral("mnuRcSel"))->trigger();
    QPointer<TfrRcSel> list = child<TfrRcSel>();
    ASSERT_TRUE(list);
    EXPECT_GE(list->contentsRect().width(), list->widget()->width());
    EXPECT_GE(list->contentsRect().height(), list->widget()->height());
    StringGrid* g = list->stgRcList;
    QStringList listed, stored;
    for (int r = 1; r < g->RowCount(); ++r)
        listed << g->Cells(2, r) + g->Cells(3, r);
    std::vector<jvgen::FeedSummary::RaceEntry> day;
    for (const auto& race : feed.races)
        if (race.year + race.monthDay == u"20240602") {
            stored << race.jyo + race.raceNum;
            day.push_back(race);
        }
    listed.sort();
    stored.sort();
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_EQ(listed, stored);

    // A double-click opens the card of that race with its runners as stored.
    const int row = 3;
    const QString jyo = g->Cells(2, row), num = g->Cells(3, row);
    doubleClickCell(g, 6, row);
    QPointer<TfrMain> card = child<TfrMain>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->raceKey(), (RaceKey{"2024", "0602", jyo, num}));
    const auto race = std::find_if(day.begin(), day.end(), [&](const auto& e) { return e.jyo + e.raceNum == jyo + num; });
    ASSERT_NE(race, day.end());
    StringGrid* uma = card->stgUmaList;
    ASSERT_EQ(uma->RowCount() - 1, race->umaban.size());
    for (int r = 1; r < uma->RowCount(); ++r) {
        SCOPED_TRACE(r);
        const QByteArray se = Fnd_SE_RecByUmaban("2024", "0602", jyo, num, uma->Cells(1, r));
        ASSERT_FALSE(se.isEmpty());
        EXPECT_EQ(uma->Cells(4, r).trimmed(), Get_SE_Field(cp932::decode(se), QStringLiteral("Bamei")).trimmed());
        // Win odds of a finished race as stored, "0123" read as 12.3.
        const QString odds = QString::fromLatin1(Get_SE_FieldA(se, QStringLiteral("Odds")));
        EXPECT_EQ(uma->Cells(16, r).trimmed(), QString::number(odds.left(3).toInt()) + u'.' + odds.mid(3, 1));
    }
    card->btnClose->click();
    settle();
    EXPECT_FALSE(card);
    card = nullptr;

    // Every command opens its window.
    doubleClickCell(g, 6, row); // the export commands need an active card
    ASSERT_TRUE(child<TfrMain>());
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.item);
        boxes.clear();
        const QStringList opened = run(QString::fromLatin1(c.item));
        const QString want = QString::fromLatin1(c.window);
        EXPECT_EQ(opened, QStringList{want});
        for (const ShownMessage& m : boxes.shown())
            ADD_FAILURE() << m.text.toStdString();
        // No child shows its title bar alone.
        for (TMdiChild* w : top->MDIChildren())
            EXPECT_GT(w->height(), 100) << w->metaObject()->className();
        if (auto* dataGet = child<TfrDataGet>())
            dataGet->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
        QApplication::processEvents();
    }
    // The table covers the menu: each item is either run or left out on purpose.
    std::set<QString> covered = kNotRun;
    for (const Command& c : kCommands)
        covered.insert(QString::fromLatin1(c.item));
    for (QMenu* m : {top->mnuFile, top->mnuSrch, top->mnuSet, top->mnuUpd, top->mnuHelp}) {
        for (QAction* a : m->actions()) {
            if (!a->isSeparator()) {
                EXPECT_TRUE(covered.count(a->objectName())) << a->objectName().toStdString();
            }
        }
    }
}

} // namespace
