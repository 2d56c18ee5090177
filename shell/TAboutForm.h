#pragma once

#include <QDialog>

class ImageControl;
class QLabel;
class QPushButton;

// The version line of the about box for our version texts (major, minor, release, build):
// the translated lead text and the first three parts joined by ".".
QString aboutVersionLine(const QStringList &versionTexts);
// The maker line for a year.
QString aboutMakerLine(int year);

// The about box: the product picture, the program's version and the maker with the
// current year, and OK (Return and Escape too). A small modal window without frame.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);

    QLabel *versionLabel() const { return m_version; }
    QLabel *makerLabel() const { return m_maker; }
    QPushButton *okButton() const { return m_ok; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    // Lays the box out for that width.
    void placeFor(int width);
    void UpdateFormPosition();

    ImageControl *m_picture;
    QLabel *m_version;
    QLabel *m_maker;
    QPushButton *m_ok;
};
