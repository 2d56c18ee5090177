#pragma once

#include "shell/IShellDialog.h"

#include <QWidget>
#include <array>
#include <functional>

class ImageControl;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSlider;
class TKanzo;
class TScrollBoxFix;

// The design dialog: the classic style or one of six colour schemes of design one,
// each with its preview, and the page scaling. Shown as an overlay; the form itself
// stays hidden. While it is open the controller does not reconnect on its own.
class TStyleForm : public QWidget, public IShellDialog
{
    Q_OBJECT
public:
    TStyleForm(TKanzo *kanzo, QWidget *parent = nullptr);

    QWidget *ScrollBox() override;
    // Starts from the active theme and scale.
    void FormShow() override;
    void InitDelayed() override;

    // Selects theme nr (1 to 7) in the dialog; others uncheck every theme.
    void setToDesign(int nr);
    // Shows the controller's scale on the track bar and in its text.
    void UpdateScaleSlider();
    void OKButtonClick();
    void CancelButtonClick();

    // The user left the dialog (OK or Cancel).
    std::function<void()> onDone;

    int stylenr() const { return m_stylenr; }
    QRadioButton *radioButton(int nr) const { return m_radio.at(std::size_t(nr - 1)); }
    QSlider *scalingTB() const { return m_scaling; }
    QLabel *scaleLabel() const { return m_scaleLabel; }
    ImageControl *preview() const { return m_preview; }
    QPushButton *okButton() const { return m_ok; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    void fitToRoom(QSize room);
    void initLanguage();
    void ScalingTBChange(int position);
    void leave();

    TKanzo *m_kanzo;
    TScrollBoxFix *m_scrollBox;
    QLabel *m_heading;
    std::array<QRadioButton *, 7> m_radio{};
    ImageControl *m_preview;
    ImageControl *m_nightPreview;
    QCheckBox *m_autoDark;
    QLabel *m_scaleLabel;
    QSlider *m_scaling;
    QPushButton *m_cancel;
    QPushButton *m_ok;
    bool m_settingStyle = false;
    int m_stylenr = 0;
};
