#pragma once

#include <QPointer>
#include <functional>
#include <utility>

// A form made the first time it is asked for, by the maker it was given: a form that a start
// does not show costs the start nothing. Once made, the form stays while its owner keeps it;
// a form that went is not made again.
template <typename Form> class MadeOnDemand
{
public:
    void setMaker(std::function<Form *()> make)
    {
        m_make = std::move(make);
        m_form.clear();
    }
    void setForm(Form *form)
    {
        m_make = nullptr;
        m_form = form;
    }
    // A form is there or can be made.
    bool available() const { return m_form || m_make; }
    // The form, made now when it was not yet; nullptr when there is none.
    Form *form()
    {
        if (!m_form && m_make)
            m_form = std::exchange(m_make, nullptr)();
        return m_form;
    }
    // The form when it was made, else nullptr.
    Form *made() const { return m_form; }

private:
    std::function<Form *()> m_make;
    QPointer<Form> m_form;
};
