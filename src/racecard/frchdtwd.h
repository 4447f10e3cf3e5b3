#pragma once
// The local data download: the news of the maker's web host, and the track-condition table, the
// supplementary names files and the entry archive for local races.
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// Where the track-condition table goes: the file of key file of section CH_DATA when it exists,
// else gFileDir + "babadif.csv" (the folder made when missing).
QString Baba_Target();

// The message after the names download, given why each of the two failed as the failure message
// says it (empty: saved): both saved, or which failed and why.
QString Hkn_Dw_Text(const QString& kishuWhy, const QString& chokyoWhy);

// Address of a file of the maker's web host: Get_WebHost() + "/quorvel/" + name.
QString Chi_Web_Url(const QString& name);

class TfrChDtWd : public QDialog {
    Q_OBJECT
public:
    explicit TfrChDtWd(QWidget* owner);

    QPlainTextEdit* memInfo;
    QPushButton* btnDwBaba;
    QPushButton* btnDwShu;
    QPushButton* btnDwHkn;
    QPushButton* btnClose;

    void btnDwBabaClick();
    void btnDwHknClick();
    void btnDwShuClick();

private:
    void FormCreate();
    // Disables the three download buttons around a download and gives back their states.
    template <class Fn>
    void whileDownloading(Fn&& fn);
};

// Opens the dialog modally over owner and releases it afterwards.
void Opn_ChDtWd(QWidget* owner);
