#pragma once
// File and folder choices: every file or folder dialog of the program goes through chooseFile().
// Tests install a FileChoiceInterceptor, which answers instead of the user and records what
// would have been asked, as MessageBoxInterceptor does for boxes.
#include <QList>
#include <QPoint>
#include <QString>

class QWidget;

struct FileChoice {
    enum Kind { OpenFile, Folder, SaveFile };
    Kind kind = OpenFile;
    QString title;
    QString directory;  // where the dialog starts
    QString selectFile; // file preselected (OpenFile, SaveFile)
    QString filter;     // name filter in Qt's form, "csvファイル (*.csv)" (OpenFile, SaveFile)
    QString defaultSuffix; // added to a saved name typed without one (SaveFile)
    QPoint topLeft{-1, -1}; // where the dialog goes; (-1, -1) leaves it to the platform
};

// Shows the dialog modally over parent. The chosen file (an existing one to open; to save, a name
// in an existing folder, an existing file confirmed for overwriting) or folder; empty when the
// user cancelled.
QString chooseFile(QWidget* parent, const FileChoice& choice);

// While one exists, chooseFile() shows nothing: it records the choice and returns the answer.
class FileChoiceInterceptor {
public:
    explicit FileChoiceInterceptor(const QString& answer = {});
    ~FileChoiceInterceptor();
    FileChoiceInterceptor(const FileChoiceInterceptor&) = delete;
    FileChoiceInterceptor& operator=(const FileChoiceInterceptor&) = delete;

    void setAnswer(const QString& answer) { m_answer = answer; }
    const QList<FileChoice>& shown() const { return m_shown; }

private:
    friend QString chooseFile(QWidget*, const FileChoice&);

    QString m_answer;
    QList<FileChoice> m_shown;
    FileChoiceInterceptor* m_outer;
};
