#pragma once

#include "widgets/TorvixBaseCell.h"

class ImageControl;

// A list row showing the album cover of a media player ("albumcover"): the component's status
// group holds the picture's address, and the gateway fetches the picture. The cover is a
// square as wide as the row allows, at most 380 high; an address shorter than 8 characters is
// no cover, and a row without a cover is only as high as its margins. Pushed status lines leave it
// alone: the row asks for the address on each refresh, and an address it already asked for is not
// fetched again.
class TorvixImageCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixImageCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);

    void doLayout(QObject *Sender) override;
    void RefreshValues() override;
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;

    // The controller's answer: the picture's bytes. The row takes the answer to each of its
    // own requests.
    void parseImage(const QByteArray &bytes);

    QString url() const { return m_url; }
    QImage cover() const;
    ImageControl *image() const { return m_image; }

private:
    bool inDoLayout = false;
    QString m_url;
    float xy = 1;
    ImageControl *m_image;
};
