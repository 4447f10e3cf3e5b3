#pragma once
// Checks a feed folder for what a racing fan would not believe: every file is read through the
// store's record layouts, each broken invariant is reported with where it broke, and a few figures
// of the feed are given beside.
#include <QString>
#include <QStringList>

#include <map>

namespace jvgen {

struct CheckReport {
    // Per invariant, the places where it broke (the first few) and how often.
    struct Broken {
        QStringList examples;
        int count = 0;
    };
    std::map<QString, Broken> broken;
    QStringList figures; // "what: value"
    qint64 records = 0;
    int files = 0;
    bool ok() const { return broken.empty(); }
    // The figures and the broken invariants, one per line.
    QString text() const;
};

CheckReport checkFeed(const QString& feedDir);

} // namespace jvgen
