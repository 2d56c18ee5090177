/*
 * Reads a gateway reply in one pass without building a tree, and reports elements through enter
 * and leave in document order. For each start tag classify decides how much of the element is
 * wanted: nothing, its name and line, its whole text, or the texts of its direct children. Since
 * those texts are complete only at the end tag, EventQueue holds back the enter and all that
 * follows it until then. Events go out while reading, so when the result is false some may already
 * have been delivered, and the caller must discard what it gathered.
 */
#include "gateway/GatewayXmlStream.h"

#include "core/OrvixConfig.h"
#include "core/OrvixLog.h"

#include <QXmlStreamReader>
#include <deque>
#include <memory>
#include <vector>

// Gives a pointer into children, so it holds only as long as that vector is unchanged.
const XmlStreamElement *XmlStreamElement::child(QStringView childName) const
{
    for (const XmlStreamElement &each : children) {
        if (each.name == childName)
            return &each;
    }
    return nullptr;
}

// The fallback stands for a missing child; a child without text gives an empty string.
QString XmlStreamElement::childText(QStringView childName, const QString &fallback) const
{
    const XmlStreamElement *found = child(childName);
    return found ? found->text : fallback;
}

namespace {

// An element still open, and where its character data goes.
struct OpenElement
{
    // Null for Skip and Bare, which gather no text. It shares the element with the queue, so text
    // added here shows in the enter still waiting there.
    std::shared_ptr<XmlStreamElement> collecting; // an element whose texts are wanted
    XmlStreamContent content = XmlStreamContent::Skip;
    QString *childText = nullptr; // the text of a direct child of a collecting element
    bool entered = false;         // its enter was handed over or queued: a leave is due
};

// Enter and leave in document order: an element with texts holds back its enter, and
// everything queued behind it, until it has ended.
class EventQueue
{
public:
    EventQueue(const std::function<void(const XmlStreamElement &)> &enter,
               const std::function<void(const XmlStreamElement &)> &leave)
        : m_enter(enter)
        , m_leave(leave)
    {}

    // An event goes out directly only if it is ready and nothing waits before it. If a collects
    // and holds a bare b, the enter and leave of b are ready at once but queue behind a; at the
    // end of a the order is enter a, enter b, leave b, leave a.
    void push(std::shared_ptr<XmlStreamElement> element, bool leave, bool ready)
    {
        if (m_events.empty() && ready) {
            hand(*element, leave);
            return;
        }
        m_events.push_back({std::move(element), leave, ready});
    }
    void markReady(const XmlStreamElement *element)
    {
        // Enter and leave of a collecting element share one object, so the leave flag tells them
        // apart.
        for (Event &event : m_events) {
            if (event.element.get() == element && !event.leave)
                event.ready = true;
        }
        // Stops at the first event that is not ready: when an inner collecting element ends inside
        // an outer one, its events still wait for the outer.
        while (!m_events.empty() && m_events.front().ready) {
            const Event event = std::move(m_events.front());
            m_events.pop_front();
            hand(*event.element, event.leave);
        }
    }

private:
    struct Event
    {
        std::shared_ptr<XmlStreamElement> element;
        bool leave;
        bool ready;
    };
    void hand(const XmlStreamElement &element, bool leave)
    {
        if (leave) {
            if (m_leave)
                m_leave(element);
        } else if (m_enter) {
            m_enter(element);
        }
    }

    // References, not copies: both functions must outlive the queue, as the parameters of
    // streamGatewayXml do.
    const std::function<void(const XmlStreamElement &)> &m_enter;
    const std::function<void(const XmlStreamElement &)> &m_leave;
    std::deque<Event> m_events;
};

QString positionText(const QXmlStreamReader &reader)
{
    return QStringLiteral(" (line %1, column %2)").arg(reader.lineNumber()).arg(reader.columnNumber());
}

// The document tree keeps character data unless it is white space alone.
bool keptAsText(const QXmlStreamReader &reader)
{
    // trimmed also strips characters that XML does not count as white space, such as the no-break
    // space. Plain text made of those alone is dropped, but in a CDATA section it is kept.
    return !reader.isWhitespace() && (reader.isCDATA() || !reader.text().trimmed().isEmpty());
}

} // namespace

bool streamGatewayXml(const QString &xml, const QString &operation, QString &error,
                      const std::function<XmlStreamContent(QStringView name)> &classify,
                      const std::function<void(const XmlStreamElement &)> &enter,
                      const std::function<void(const XmlStreamElement &)> &leave)
{
    const int maxDepth = OrvixConfig::get().xmlMaxDepth;
    QXmlStreamReader reader(xml);
    EventQueue queue(enter, leave);
    std::vector<OpenElement> open;
    std::vector<QString *> textSinks; // every open element whose whole text is wanted
    QString failure;
    while (!reader.atEnd() && failure.isEmpty()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            // open does not yet hold the new element, so with a limit of 3 the fourth level is
            // refused while three are open.
            if (int(open.size()) >= maxDepth) {
                failure = QStringLiteral("elements nested deeper than %1").arg(maxDepth) +
                          positionText(reader);
                break;
            }
            const QStringView name = reader.qualifiedName();
            OpenElement element;
            if (!open.empty() && open.back().collecting &&
                open.back().content == XmlStreamContent::Children) {
                auto &children = open.back().collecting->children;
                // The first child of a name wins; a repeat gets no childText, so its text is not
                // gathered. The pointer taken below stays good while the child is open, because a
                // sibling can be added to the vector only after that child has closed.
                if (!open.back().collecting->hasChild(name)) {
                    children.push_back({name.toString(), reader.lineNumber(), {}, {}});
                    element.childText = &children.back().text;
                }
            }
            // Also asked inside a skipped element, so a wanted element is found at any level the
            // limit allows.
            element.content = classify(name);
            if (element.content != XmlStreamContent::Skip) {
                auto described = std::make_shared<XmlStreamElement>();
                described->name = name.toString();
                described->line = reader.lineNumber();
                if (element.content == XmlStreamContent::Children)
                    described->children.reserve(16);
                // A bare element has nothing to wait for, so its enter is ready at once.
                const bool bare = element.content == XmlStreamContent::Bare;
                if (!bare)
                    element.collecting = described;
                if (element.content == XmlStreamContent::Text)
                    textSinks.push_back(&described->text);
                element.entered = true;
                queue.push(std::move(described), false, bare);
            }
            open.push_back(std::move(element));
            break;
        }
        case QXmlStreamReader::Characters: {
            if (!keptAsText(reader))
                break;
            const QStringView text = reader.text();
            // Text elements can nest, and the outer one's text includes the inner one's. Text is
            // appended because one run can arrive in several pieces, for example around a CDATA
            // section.
            for (QString *sink : textSinks)
                sink->append(text);
            // Each open child of a collecting element takes it: the text of a node is all
            // the text below it.
            for (const OpenElement &element : open) {
                if (element.childText)
                    element.childText->append(text);
            }
            break;
        }
        case QXmlStreamReader::EndElement: {
            OpenElement element = std::move(open.back());
            open.pop_back();
            // Elements close in the reverse order of opening, so the last sink belongs to this
            // element.
            if (element.content == XmlStreamContent::Text)
                textSinks.pop_back();
            if (!element.entered)
                break;
            // The leave of a bare element gets this fresh description, which carries the name but
            // no line number. A collecting element gets its own full object back.
            auto described = std::make_shared<XmlStreamElement>();
            described->name = reader.qualifiedName().toString();
            // The texts are now complete, so the held enter is released; the leave then follows
            // it, or waits with it behind an outer element that still collects.
            if (element.collecting)
                queue.markReady(element.collecting.get());
            queue.push(element.collecting ? element.collecting : described, true, true);
            break;
        }
        default:
            break;
        }
    }
    // A depth failure keeps its own message; otherwise a reply that breaks off or is malformed
    // gives the reader's. Events still queued at that point are not delivered.
    if (failure.isEmpty() && reader.hasError())
        failure = reader.errorString() + positionText(reader);
    if (failure.isEmpty())
        return true;
    error = QStringLiteral("malformed reply: ") + failure;
    Log(QStringLiteral("Kanzo.") + operation + QStringLiteral(": ") + error);
    return false;
}
