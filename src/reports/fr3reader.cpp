/*
 * Parses a template's text into Fr3Element trees with a hand-written, tolerant XML scanner that
 * records byte offsets instead of building a DOM. readFr3Text puts the text in a shared Fr3Source,
 * and the Reader walks it once with the cursor m_at. document skips a BOM and the prologue,
 * element recurses through tags, and attribute decodes values through the source's spelling. Each
 * element's Fr3Origin gets its tag, attribute and child offsets plus a copy of its name and
 * attributes as read, and the writer compares against that copy to decide which bytes to copy
 * unchanged.
 */
#include "fr3reader.h"

#include "fr3source.h"

namespace reports {

namespace {

class Reader {
public:
    explicit Reader(std::shared_ptr<Fr3Source> source)
        : m_source(std::move(source))
        , m_bytes(m_source->text)
    {
    }

    Fr3Element document()
    {
        // The whole text is scanned for the reference spelling of each escaped character before
        // any value is decoded.
        m_source->spelling.learnReferences(m_bytes);
        if (m_bytes.startsWith("\xEF\xBB\xBF"))
            m_at = 3;
        skipSpace();
        // Empty or all-blank input, and input that does not start with a tag, is rejected here.
        // Otherwise skipMisc would skip arbitrary text looking for a '<'.
        if (m_at >= m_bytes.size())
            fail("Šablona je prázdná.");
        if (m_bytes[m_at] != '<')
            fail("Soubor není šablona sestavy.");
        skipMisc();
        if (m_at >= m_bytes.size())
            fail("Soubor není šablona sestavy.");
        // rootStart and rootEnd split the file into declaration, root and tail; the writer copies
        // the first and last around the rewritten root.
        m_source->rootStart = m_at;
        Fr3Element root = element();
        m_source->rootEnd = m_at;
        m_source->indentStep = indentStep(root);
        return root;
    }

private:
    [[noreturn]] void fail(const char *what) const
    {
        throw TemplateError{QString::fromUtf8(what) + QStringLiteral(" (bajt %1)").arg(m_at)};
    }

    QByteArrayView text(qsizetype begin, qsizetype end) const
    {
        return QByteArrayView(m_bytes).sliced(begin, end - begin);
    }

    // The indentation of the root's first child beyond the root's own.
    QByteArray indentStep(const Fr3Element &root) const
    {
        // With no children no step can be measured, so added children later get no extra
        // indentation beyond their parent's.
        if (root.origin.children.isEmpty())
            return {};
        const auto indentation = [](QByteArrayView lineStart) {
            // lineStartOf keeps the line break; it is stripped so only the blanks are compared.
            while (lineStart.startsWith('\r') || lineStart.startsWith('\n'))
                lineStart = lineStart.sliced(1);
            return lineStart;
        };
        const QByteArrayView own = indentation(lineStartOf(text(0, root.origin.start)));
        const QByteArrayView child =
            indentation(lineStartOf(text(root.origin.contentStart, root.origin.children[0].begin)));
        // Example: root at two spaces and first child at six gives a step of four spaces. A child
        // indentation that does not extend the root's is taken whole.
        return (child.startsWith(own) ? child.sliced(own.size()) : child).toByteArray();
    }

    void skipSpace()
    {
        // Every byte up to and including space counts as blank, control characters too.
        while (m_at < m_bytes.size() && uchar(m_bytes[m_at]) <= ' ')
            ++m_at;
    }

    // Declarations, comments and text between elements.
    void skipMisc()
    {
        while (true) {
            while (m_at < m_bytes.size() && m_bytes[m_at] != '<')
                ++m_at;
            // The spelling learns the declaration before the root's attributes are decoded, so a
            // named code page or the current form applies to them.
            if (m_bytes.mid(m_at, 5) == "<?xml") {
                const qsizetype end = m_bytes.indexOf("?>", m_at);
                m_source->spelling.learnDeclaration(m_bytes.mid(m_at, end - m_at));
                m_at = end < 0 ? m_bytes.size() : end + 2;
            } else if (m_bytes.mid(m_at, 2) == "<?" || m_bytes.mid(m_at, 2) == "<!") {
                // Other processing instructions and <! constructs end at the first '>', comments
                // at '-->'; an unterminated one runs to the end of the text.
                const bool comment = m_bytes.mid(m_at, 4) == "<!--";
                const qsizetype end = m_bytes.indexOf(comment ? "-->" : ">", m_at);
                m_at = end < 0 ? m_bytes.size() : end + (comment ? 3 : 1);
            } else {
                return;
            }
        }
    }

    QByteArray name()
    {
        const qsizetype start = m_at;
        while (m_at < m_bytes.size()) {
            const char c = m_bytes[m_at];
            if (uchar(c) <= ' ' || c == '=' || c == '>' || c == '/')
                break;
            ++m_at;
        }
        return m_bytes.mid(start, m_at - start);
    }

    Fr3Attribute attribute()
    {
        Fr3Attribute a;
        a.name = name();
        skipSpace();
        if (m_at >= m_bytes.size() || m_bytes[m_at] != '=')
            fail("Chybný atribut šablony.");
        ++m_at;
        skipSpace();
        const char quote = m_at < m_bytes.size() ? m_bytes[m_at] : 0;
        if (quote != '"' && quote != '\'')
            fail("Chybný atribut šablony.");
        const qsizetype end = m_bytes.indexOf(quote, m_at + 1);
        if (end < 0)
            fail("Šablona končí uprostřed atributu.");
        a.value = m_source->spelling.decode(text(m_at + 1, end), a.name);
        m_at = end + 1;
        return a;
    }

    Fr3Element element()
    {
        // real templates nest a dozen deep; each level costs stack here and when freed
        constexpr int deepest = 64;
        // Depth goes up here and back down in finished, so it tracks the current nesting of open
        // elements.
        if (++m_depth > deepest)
            fail("Šablona je vnořená hlouběji než 64 úrovní.");
        Fr3Element e;
        Fr3Origin &origin = e.origin;
        origin.source = m_source;
        origin.start = m_at;
        ++m_at; // <
        e.name = name();
        if (e.name.isEmpty())
            fail("Chybný prvek šablony.");
        while (true) {
            // One start is recorded before each attribute and one more before the tag's close, so
            // attributeStarts has one entry more than attributes. The blanks before an attribute
            // belong to that attribute.
            origin.attributeStarts.append(m_at);
            skipSpace();
            if (m_at >= m_bytes.size())
                fail("Šablona končí uprostřed prvku.");
            // Anything after '/' up to '>' is skipped. A self-closing element is marked by
            // contentStart, endTagStart and end being equal.
            if (m_bytes[m_at] == '/') {
                m_at = m_bytes.indexOf('>', m_at);
                if (m_at < 0)
                    fail("Šablona končí uprostřed prvku.");
                ++m_at;
                origin.contentStart = origin.endTagStart = origin.end = m_at;
                return finished(std::move(e));
            }
            if (m_bytes[m_at] == '>') {
                ++m_at;
                break;
            }
            e.attributes.append(attribute());
        }
        origin.contentStart = m_at;
        while (true) {
            skipMisc();
            if (m_at >= m_bytes.size())
                fail("Šablona končí bez uzavření prvku.");
            // Any end tag closes the current element, whatever name it carries.
            if (m_bytes.mid(m_at, 2) == "</") {
                const qsizetype end = m_bytes.indexOf('>', m_at);
                if (end < 0)
                    fail("Šablona končí bez uzavření prvku.");
                origin.endTagStart = m_at;
                m_at = origin.end = end + 1;
                return finished(std::move(e));
            }
            Fr3Element child = element();
            // Spans are appended in file order, so they stay sorted by begin; the writer's binary
            // search in childIndex relies on this.
            origin.children.append({child.origin.start, child.origin.end});
            e.children.push_back(std::move(child));
        }
    }

    Fr3Element finished(Fr3Element e)
    {
        // This is the as-read snapshot. Later edits change e.name and e.attributes but not this
        // copy, which is how the writer detects a change.
        e.origin.name = e.name;
        e.origin.attributes = e.attributes;
        --m_depth;
        return e;
    }

    std::shared_ptr<Fr3Source> m_source;
    // A reference into m_source->text, valid as long as m_source holds the source.
    const QByteArray &m_bytes;
    qsizetype m_at = 0;
    int m_depth = 0;
};

} // namespace

Fr3Document readFr3Text(const QByteArray &text)
{
    auto source = std::make_shared<Fr3Source>();
    source->text = text;
    Fr3Document document;
    document.root = Reader(source).document();
    document.source = std::move(source);
    return document;
}

} // namespace reports
