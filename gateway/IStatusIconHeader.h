#pragma once

// The page header that shows the connection state.
class IStatusIconHeader
{
public:
    virtual ~IStatusIconHeader() = default;
    virtual bool hasStatusIcon() const = 0;
    // Shows built-in icon number iconNumber, in the header's own colour.
    virtual void showStatusIcon(int iconNumber) = 0;
};
