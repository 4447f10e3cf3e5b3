#pragma once
// Windows of later issues as the top window and the settings window meet them: bare MDI children
// carrying the named controls.
#include "platform/ui/mdichild.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// A window with the caption and a disabled button of each name.
inline TMdiChild* fakeWindow(QWidget* owner, const QString& caption, const QStringList& buttons)
{
    auto* w = new TMdiChild(owner, QStringLiteral("frFake"));
    w->setWindowTitle(caption);
    auto* body = new QWidget;
    auto* v = new QVBoxLayout(body);
    for (const QString& name : buttons) {
        auto* b = new QPushButton(name, body);
        b->setObjectName(name);
        b->setEnabled(false);
        v->addWidget(b);
    }
    w->setWidget(body);
    w->show();
    return w;
}

// A race card showing a race: date yyyymmdd, racecourse and race ("東京11R"), post time.
inline TMdiChild* fakeRaceCard(QWidget* owner, const QString& date, const QString& raceNum,
                               const QString& postTime = QStringLiteral("15:40"),
                               const QString& caption = QStringLiteral("出馬表"))
{
    TMdiChild* w = fakeWindow(owner, caption, {"btnVtr", "btnPdk", "btnCKGet"});
    QWidget* body = w->widget();
    const std::pair<const char*, QString> labels[] = {{"lbl_Date", date}, {"lbl_RaceNum", raceNum}, {"lbl_h_time", postTime}};
    for (const auto& [name, text] : labels) {
        auto* l = new QLabel(text, body);
        l->setObjectName(QString::fromLatin1(name));
        body->layout()->addWidget(l);
    }
    auto* grid = new QWidget(body);
    grid->setObjectName(QStringLiteral("stgUmaList"));
    return w;
}

inline bool buttonOn(const QWidget* w, const char* name)
{
    const auto* b = w->findChild<QPushButton*>(QString::fromLatin1(name));
    return b && b->isEnabled();
}
