#pragma once

#include <QByteArray>
#include <QList>

struct TImageInfo;

// What the controller asks of the image store (TLocalImages, in the view layer): the
// gateway pictures of the accounts, fetched through the controller. Main thread only.
class IImageStore
{
public:
    virtual ~IImageStore() = default;

    // Brings the index in line with a new profile configuration and starts fetching the
    // missing pictures.
    virtual void processImageArray(const QList<TImageInfo> &incoming) = 0;
    // Asks the controller for the next picture neither loaded nor being loaded.
    virtual void tryLoadNextImage() = 0;
    // The controller's answer for a picture it was asked for.
    virtual void parseData(int id, const QByteArray &bytes) = 0;
    // The account or demo shown has changed: the answers of the pictures asked for so far
    // will not come (the controller drops them), so those pictures are asked for again
    // once their account is shown again.
    virtual void accountTurnEnded() = 0;
    // Forgets the pictures of account n.
    virtual void ClearImagesOfAccount(int n) = 0;
    // Exchanges the pictures of accounts a and b.
    virtual void switchAccountImages(int a, int b) = 0;
};

// The store of the running program, or nullptr while none exists.
IImageStore *ImageStore();
void setImageStore(IImageStore *store);
