#pragma once

#include <QWidget>
#include <array>
#include <functional>

class ImageControl;
class QLabel;
class QPushButton;
class TKanzo;
class TScrollBoxFix;

// The four introduction pages shown once, at the first start: a card with a title, a
// picture, a text, a button and a row of page dots. The content is handed to the
// overlay layer; the form itself stays hidden. On the last page the button closes
// the introduction and, when the program has been set up, opens the design dialog.
class TIntroForm : public QWidget
{
    Q_OBJECT
public:
    TIntroForm(TKanzo *kanzo, QWidget *parent = nullptr);

    QWidget *ScrollBox() const;
    // Starts at page 1; whether the program has been set up is taken anew.
    void FormShow();
    void setToPage(int page);
    void buttonTextClick();

    // Runs after the last page closed the introduction, when the program has been set up.
    std::function<void()> onIntroDone;

    int currentpage() const { return m_currentpage; }
    bool hasbeensetup() const { return m_hasbeensetup; }
    QLabel *title() const { return m_title; }
    QLabel *body() const { return m_body; }
    QPushButton *button() const { return m_button; }
    ImageControl *picture() const { return m_picture; }

private:
    void placeBody();
    TKanzo *m_kanzo;
    TScrollBoxFix *m_scrollBox;
    QWidget *m_card;
    QLabel *m_title;
    ImageControl *m_picture;
    QLabel *m_body;
    QPushButton *m_button;
    std::array<QWidget *, 4> m_dots{};
    bool m_hasbeensetup = false;
    int m_currentpage = 1;
};
