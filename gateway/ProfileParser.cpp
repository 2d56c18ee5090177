/*
 * Turns the profile XML into a page tree, a frame tree, alerts, images and options in one pass.
 * streamGatewayXml reports elements to a ProfileReader, which collects pages by number and frames
 * by nesting; finish then links the subpage rows and hangs the pages under one base page. The
 * first error is kept in the reader, which ignores the elements after it, and finish then returns
 * a result that holds only that error. The nodes are not initialised until finishProfileTree is
 * called on the result.
 */
#include "gateway/ProfileParser.h"

#include "core/Localisation.h"
#include "core/NumberRoutines.h"
#include "core/OrvixLog.h"
#include "core/TextRoutines.h"
#include "gateway/GatewayXmlStream.h"
#include "model/ComponentKinds.h"

namespace {

// What the cache files can hold back: the component file reads at most 100000
// nodes (each page adds a page and a section node), the frame file 1000 frames.
// A hostile page number must not make the reader create pages without end.
constexpr int maxPages = 10000;
// Within the 100000 nodes: 10000 pages of two nodes each, 50000 components and the base page's two
// nodes make 70002 at most.
constexpr int maxComponents = 50000;
constexpr int maxFrames = 1000;

using FrameList = std::vector<std::unique_ptr<ProfileFrame>>;

// A whole number in decimal, read the same in every locale; an empty text is 0.
std::optional<qint32> wholeNumber(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 0;
    bool ok = false;
    // toInt also refuses a number outside 32 bits, so 2147483648 gives no value rather than a
    // wrapped one.
    const qint32 value = trimmed.toInt(&ok, 10);
    return ok ? std::optional<qint32>(value) : std::nullopt;
}

// The fields of one component element before a node is made from it. A number whose child element
// is absent stays 0, which for page or order means the row is dropped.
struct ComponentElement
{
    qint32 page = 0;
    qint32 order = 0;
    qint32 iex = 0;
    QString type, desc, value, sendgroup, statusgroup, extra, rawextra;
};

// Each page is built as a page node with one section as its first child; the components go into
// that section, not directly under the page. sectionOf depends on this shape, as constFirst needs
// a non-empty list.
std::unique_ptr<TorvixPageComponent> newPage()
{
    auto page = std::make_unique<TorvixPageComponent>();
    page->cType = QStringLiteral("page");
    auto *section = new TorvixPageComponent;
    section->cType = QStringLiteral("section");
    page->addChildComponent(section);
    return page;
}

TorvixPageComponent *sectionOf(const TorvixPageComponent *page)
{
    return page->childeren.constFirst();
}

// A row whose kind reads its status group as a component id but whose status group names
// none in full (a sign, junk, a number beyond 64 bits): shown, it would pass for another
// element or for the overview, so it is left out.
bool namesNoComponent(const ComponentElement &c)
{
    const ValueShape *values = componentKindOf(c.type).values;
    // An empty status group does not count as a bad id, so such a row is kept.
    return values && values->statusGroupIsId && !c.statusgroup.isEmpty() &&
           !ComponentIdOf(c.statusgroup);
}

// A page takes its fields from its own "page" component; its value is its number.
void describePage(TorvixPageComponent &page, const ComponentElement &c)
{
    page.cType = QStringLiteral("page");
    page.Name = c.desc;
    page.statusgroup = c.statusgroup;
    page.sendgroup = c.sendgroup;
    page.extra = c.extra;
    page.extraraw = c.rawextra;
    page.iex = c.iex;
    page.value = QString::number(c.page);
}

TorvixPageComponent *newComponent(const ComponentElement &c)
{
    auto *node = new TorvixPageComponent;
    node->cType = c.type;
    node->Name = c.desc;
    node->statusgroup = c.statusgroup;
    node->sendgroup = c.sendgroup;
    node->value = c.value;
    node->extra = c.extra;
    node->extraraw = c.rawextra;
    node->iex = c.iex;
    return node;
}

// Children first, as the component file reader does.
void initSubtree(TorvixPageComponent *node)
{
    for (TorvixPageComponent *child : std::as_const(node->childeren))
        initSubtree(child);
    node->Init();
}

// Collects the configuration while the stream reader walks the document: enter and leave must come
// in document order, and finish once at the end, because it moves the results out.
class ProfileReader
{
public:
    explicit ProfileReader(const std::function<void(const QString &)> &log)
        : m_log(log)
    {
        m_profile.alerts = std::make_unique<TorvixAlerts>();
    }

    // What the reader takes of each element.
    static XmlStreamContent contentOf(QStringView name);
    void enter(const XmlStreamElement &element);
    void leave(const XmlStreamElement &element);
    ParsedProfile finish();

private:
    bool fail(const QString &text);
    bool readInt(const XmlStreamElement &element, qint32 &value);
    bool readInt(const XmlStreamElement &parent, QStringView name, qint32 &value);
    bool readInt(const XmlStreamElement &parent, QStringView name, std::optional<qint32> &value);
    void readAlert(const XmlStreamElement &element);
    void readFrame(const XmlStreamElement &element);
    void openFrameList();
    void readImage(const XmlStreamElement &element);
    void readComponent(const XmlStreamElement &element);
    void addComponent(const ComponentElement &c);
    void linkSubpages();
    void buildBasePage(qint32 startPageNumber);

    // A reference, not a copy: the function passed to the constructor must outlive the reader. It
    // may be empty, which is tested before the call.
    const std::function<void(const QString &)> &m_log;
    ParsedProfile m_profile;
    QString m_error;
    qint32 m_startpage = 0;
    std::vector<std::unique_ptr<TorvixPageComponent>> m_pages; // index 0 is page 1
    int m_components = 0;
    int m_frames = 0;
    // Points to a frame owned by startFrame or by a frame list. Moving the owning unique_ptr does
    // not move the frame, so the pointer holds.
    ProfileFrame *m_lastFrame = nullptr;
    FrameList *m_frameList = nullptr;     // the list the next frame joins
    std::vector<FrameList *> m_openLists; // the lists in force outside the open "frames"
    // Frames and lists that belong to no frame: read, then dropped.
    FrameList m_strayFrames;
    // The lists are held by pointer because m_frameList may point at one of them, and growth of
    // this vector must not move them.
    std::vector<std::unique_ptr<FrameList>> m_strayLists;
};

bool ProfileReader::fail(const QString &text)
{
    if (m_error.isEmpty())
        m_error = text;
    return false;
}

bool ProfileReader::readInt(const XmlStreamElement &element, qint32 &value)
{
    const std::optional<qint32> number = wholeNumber(element.text);
    if (!number)
        return fail(QStringLiteral("line %1: \"%2\" in <%3> is not a whole number")
                        .arg(element.line)
                        .arg(element.text.left(40), element.name));
    value = *number;
    return true;
}

bool ProfileReader::readInt(const XmlStreamElement &parent, QStringView name, qint32 &value)
{
    const XmlStreamElement *child = parent.child(name);
    return !child || readInt(*child, value);
}

// Three outcomes: a missing child leaves the optional empty, an empty one sets it to 0, and a text
// that is no whole number fails.
bool ProfileReader::readInt(const XmlStreamElement &parent, QStringView name,
                            std::optional<qint32> &value)
{
    const XmlStreamElement *child = parent.child(name);
    if (!child)
        return true;
    qint32 number = 0;
    if (!readInt(*child, number))
        return false;
    value = number;
    return true;
}

// Tells the stream reader how much of an element to collect. An element that enter handles must be
// listed here too, since unknown names are skipped.
XmlStreamContent ProfileReader::contentOf(QStringView name)
{
    static const QStringList records = {"component", "frame", "limage", "alert"};
    static const QStringList texts = {"returnpage", "returnpagetime", "startpage", "md5",
                                      "design_pref"};
    static const QStringList marks = {"frames", "semsetup", "disablesem"};
    if (records.contains(name))
        return XmlStreamContent::Children;
    if (texts.contains(name))
        return XmlStreamContent::Text;
    return marks.contains(name) ? XmlStreamContent::Bare : XmlStreamContent::Skip;
}

// design_pref goes through StrToIntSafe with -1 as its fallback, so unlike the other numbers it
// cannot fail the document.
void ProfileReader::enter(const XmlStreamElement &element)
{
    if (!m_error.isEmpty())
        return;
    const QString &name = element.name;
    ProfileOptions &options = m_profile.options;
    if (name == QLatin1String("component"))
        readComponent(element);
    else if (name == QLatin1String("frame"))
        readFrame(element);
    else if (name == QLatin1String("frames"))
        openFrameList();
    else if (name == QLatin1String("limage"))
        readImage(element);
    else if (name == QLatin1String("alert"))
        readAlert(element);
    else if (name == QLatin1String("semsetup"))
        options.XMLdeviceHasSEMSetup = true;
    else if (name == QLatin1String("disablesem"))
        options.XMLmainConfigSEMEnabled = false;
    else if (name == QLatin1String("returnpage"))
        readInt(element, options.XMLreturnpage);
    else if (name == QLatin1String("returnpagetime"))
        readInt(element, options.XMLreturnpageTime);
    else if (name == QLatin1String("startpage"))
        readInt(element, m_startpage);
    else if (name == QLatin1String("md5"))
        options.XMLmd5 = element.text;
    else if (name == QLatin1String("design_pref"))
        options.XMLpreferedProfile = StrToIntSafe(element.text, -1);
}

// The test for an error mirrors the one in enter: a list met after an error was never pushed, so
// popping for it could hit an empty vector.
void ProfileReader::leave(const XmlStreamElement &element)
{
    // A frame after a closed list belongs where the list's own frame stands.
    if (m_error.isEmpty() && element.name == QLatin1String("frames")) {
        m_frameList = m_openLists.back();
        m_openLists.pop_back();
    }
}

void ProfileReader::readAlert(const XmlStreamElement &element)
{
    auto alert = std::make_unique<TorvixAlert>();
    const auto text = [&](QStringView name, QString &field) {
        if (const XmlStreamElement *child = element.child(name))
            field = child->text;
    };
    text(u"alertname", alert->Name);
    text(u"alertmessage", alert->Message);
    text(u"alertsound", alert->Sound);
    text(u"alertconnect", alert->Action);
    if (readInt(element, u"alertservice", alert->ServiceID) &&
        readInt(element, u"alertgotopage", alert->gotoPage) &&
        readInt(element, u"alertmaxevery", alert->maxEvery))
        m_profile.alerts->alerts.push_back(std::move(alert));
}

// For frame A, a list holding B, a list holding C, then D: A becomes the start frame, B joins A's
// list, C joins B's, and after the inner list closes D joins A's again.
void ProfileReader::readFrame(const XmlStreamElement &element)
{
    if (++m_frames > maxFrames) {
        fail(QStringLiteral("more than %1 frames").arg(maxFrames));
        return;
    }
    auto frame = std::make_unique<ProfileFrame>();
    const auto text = [&](QStringView name, std::optional<QString> &field) {
        if (const XmlStreamElement *child = element.child(name))
            field = child->text;
    };
    text(u"type", frame->frameType);
    text(u"pt", frame->framePt);
    text(u"align", frame->frameAlign);
    const bool numbersRead = readInt(element, u"baseframeid", frame->baseframeid) &&
                             readInt(element, u"pv", frame->framePv) &&
                             readInt(element, u"pm", frame->framePm) &&
                             readInt(element, u"id", frame->frameId) &&
                             readInt(element, u"target", frame->frameTarget) &&
                             readInt(element, u"page", frame->framePage);
    if (!numbersRead)
        return;
    m_lastFrame = frame.get();
    // The first frame becomes the start frame even if a list is open. A later frame outside every
    // list has no parent and goes to the stray frames.
    if (!m_profile.startFrame)
        m_profile.startFrame = std::move(frame);
    else
        (m_frameList ? *m_frameList : m_strayFrames).push_back(std::move(frame));
}

void ProfileReader::openFrameList()
{
    // The list in force is saved, even when it is null, so that leave has one entry to restore for
    // each list opened.
    m_openLists.push_back(m_frameList);
    // The frame read last is the newest, so its own list is still empty.
    if (m_lastFrame) {
        m_frameList = &m_lastFrame->childeren;
        return;
    }
    m_strayLists.push_back(std::make_unique<FrameList>());
    m_frameList = m_strayLists.back().get();
}

void ProfileReader::readImage(const XmlStreamElement &element)
{
    TImageInfo image;
    if (!readInt(element, u"limageID", image.identifier) ||
        !readInt(element, u"limageVersion", image.version) ||
        !readInt(element, u"limageProfile", image.profile) ||
        !readInt(element, u"limageType", image.itype))
        return;
    image.localName = element.childText(u"limageLocalName");
    image.LoadURL = HexToText(element.childText(u"limageURL"));
    m_profile.imageinfo.append(image);
}

void ProfileReader::readComponent(const XmlStreamElement &element)
{
    ComponentElement c;
    if (!readInt(element, u"page", c.page) || !readInt(element, u"order", c.order) ||
        !readInt(element, u"iex", c.iex))
        return;
    c.type = element.childText(u"type");
    // Rows without a page, an order or a type are dropped in silence and are not counted; page
    // numbers from here on are at least 1, as addComponent needs for its indexes.
    if (c.page <= 0 || c.order <= 0 || c.type.isEmpty())
        return;
    if (c.page > maxPages) {
        fail(QStringLiteral("line %1: page %2 lies beyond page %3")
                 .arg(element.line)
                 .arg(c.page)
                 .arg(maxPages));
        return;
    }
    if (++m_components > maxComponents) {
        fail(QStringLiteral("more than %1 components").arg(maxComponents));
        return;
    }
    c.desc = element.childText(u"desc");
    c.value = element.childText(u"value");
    c.sendgroup = element.childText(u"sendgroup");
    c.statusgroup = element.childText(u"statusgroup");
    c.extra = element.childText(u"extra");
    c.rawextra = element.childText(u"rawextra");
    if (m_log && c.type == QLatin1String("subpage"))
        m_log(QStringLiteral("subpage: ") + c.desc + QStringLiteral(" [") + c.value +
              QLatin1Char(']'));
    if (namesNoComponent(c)) {
        Log(QStringLiteral("Profile: the %1 row \"%2\" on page %3 was left out: its status "
                           "group \"%4\" is no component id")
                .arg(c.type, c.desc.left(40))
                .arg(c.page)
                .arg(c.statusgroup.left(40)));
        return;
    }
    addComponent(c);
}

// m_pages has no gaps: its size is the highest page number met so far. A first row on page 3
// creates pages 1, 2 and 3, and a later row on page 1 finds index 0.
void ProfileReader::addComponent(const ComponentElement &c)
{
    const bool isPage = c.type == QLatin1String("page");
    // Pages come into being in number order, empty until their own entry names them.
    while (m_pages.size() < size_t(c.page - 1))
        m_pages.push_back(newPage());
    if (m_pages.size() < size_t(c.page)) {
        m_pages.push_back(newPage());
        if (isPage)
            describePage(*m_pages.back(), c);
        else
            sectionOf(m_pages.back().get())->addChildComponent(newComponent(c));
        return;
    }
    TorvixPageComponent *page = m_pages[size_t(c.page - 1)].get();
    if (isPage)
        describePage(*page, c);
    else
        sectionOf(page)->addChildComponent(newComponent(c));
}

// A subpage row on a list page shows its target page's name and options.
void ProfileReader::linkSubpages()
{
    for (const auto &page : m_pages) {
        if (page->iex == 1)
            continue;
        for (TorvixPageComponent *cell : std::as_const(sectionOf(page.get())->childeren)) {
            if (cell->cType != QLatin1String("subpage"))
                continue;
            // An empty value reads as 0 and falls to the range test below, which leaves the row as
            // it was; only text that is no whole number fails the document.
            const std::optional<qint32> target = wholeNumber(cell->value);
            if (!target) {
                fail(QStringLiteral("subpage \"%1\" names page \"%2\", which is not a number")
                         .arg(cell->Name, cell->value.left(40)));
                return;
            }
            if (*target < 1 || size_t(*target) > m_pages.size())
                continue;
            const TorvixPageComponent *linked = m_pages[size_t(*target - 1)].get();
            cell->extra = linked->extra;
            // extra and Name are replaced, but the raw options are joined: the row's "a" and the
            // page's "b" give "a,b".
            cell->extraraw += QLatin1Char(',') + linked->extraraw;
            cell->Name = linked->Name;
        }
    }
}

// With pages 1 to 4 and start page 3 the section holds 3, 1, 2, 4. A start number that is 0 or
// beyond the last page leaves startPage null, so the profile is not complete.
void ProfileReader::buildBasePage(qint32 startPageNumber)
{
    auto base = newPage();
    base->Name = QStringLiteral("base");
    base->value = QStringLiteral("-1");
    TorvixPageComponent *section = sectionOf(base.get());
    if (startPageNumber >= 1 && size_t(startPageNumber) <= m_pages.size()) {
        // release leaves a null entry in m_pages, which the loop below skips; otherwise the start
        // page would be added twice.
        TorvixPageComponent *start = m_pages[size_t(startPageNumber - 1)].release();
        start->linked = true;
        section->addChildComponent(start);
        m_profile.startPage = start;
    }
    for (auto &page : m_pages) {
        if (page)
            section->addChildComponent(page.release());
    }
    m_pages.clear();
    m_profile.basePage = std::move(base);
}

ParsedProfile ProfileReader::finish()
{
    // Links come first: they look pages up by number in m_pages, which buildBasePage empties. They
    // also wait for the whole document, since a row may name a page that comes later.
    linkSubpages();
    if (!m_error.isEmpty()) {
        ParsedProfile failed;
        failed.error = m_error;
        return failed;
    }
    buildBasePage(m_startpage);
    return std::move(m_profile);
}

} // namespace

ParsedProfile readProfileXML(const QString &xml, const std::function<void(const QString &)> &log)
{
    // One pass of the stream reader; lines for the log wait until the document has read.
    QStringList logLines;
    const std::function<void(const QString &)> keep = [&logLines](const QString &line) {
        logLines << line;
    };
    // Without a log the sink stays empty, so the reader does not build the lines at all. It is a
    // named object because the reader keeps a reference to it.
    const std::function<void(const QString &)> sink =
        log ? keep : std::function<void(const QString &)>();
    ProfileReader reader(sink);
    QString walkError;
    const bool walked = streamGatewayXml(
        xml, QStringLiteral("parseProfileXML"), walkError, &ProfileReader::contentOf,
        [&](const XmlStreamElement &element) { reader.enter(element); },
        [&](const XmlStreamElement &element) { reader.leave(element); });
    if (!walked) {
        ParsedProfile failed;
        failed.error = walkError;
        return failed;
    }
    // The lines go out before finish, so they appear even when finish then reports an error.
    for (const QString &line : std::as_const(logLines))
        log(line);
    return reader.finish();
}

void finishProfileTree(ParsedProfile &profile, bool demo)
{
    if (!profile.basePage)
        return;
    initSubtree(profile.basePage.get());
    if (!demo || !profile.startPage)
        return;
    auto *stop = new TorvixPageComponent;
    stop->cType = QStringLiteral("sendvalue");
    stop->Name = Translate(QStringLiteral("Stop demo"));
    stop->extra = QStringLiteral("stopdemo=1");
    // The button joins after initSubtree has run, so it is set up here by initVisEn alone.
    stop->initVisEn();
    sectionOf(profile.startPage)->addChildComponent(stop);
}
