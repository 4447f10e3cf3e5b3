#include "platform/fileopen.h"

#include <QProcess>

void openInDesktop(const QString& path, std::function<void(bool opened)> ended)
{
    // Owned by no window: closing one must not kill the opener, nor a program it waits for.
    auto* opener = new QProcess;
    opener->setProcessChannelMode(QProcess::ForwardedChannels);
    opener->setStandardInputFile(QProcess::nullDevice());
    auto answer = [opener, ended = std::move(ended)](bool opened) {
        opener->deleteLater();
        ended(opened);
    };
    QObject::connect(opener, &QProcess::finished, opener, [answer](int code, QProcess::ExitStatus status) {
        answer(status == QProcess::NormalExit && code == 0);
    });
    // A program that never started sends no finished(); start() reports it before it returns.
    QObject::connect(
        opener, &QProcess::errorOccurred, opener,
        [answer](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                answer(false);
        },
        Qt::QueuedConnection);
    opener->start(QStringLiteral("xdg-open"), {path});
}
