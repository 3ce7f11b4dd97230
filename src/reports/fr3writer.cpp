/*
 * Turns a Fr3Document back into text, copying source bytes for whatever still matches how it was
 * read. write copies the declaration and the tail around the root. element recurses: for elements
 * read from this document's source it copies gaps and unchanged tags, and for all others it calls
 * madeAnew. Each call carries the line break and indentation its element stands at, and added
 * children derive theirs from it using the source's indent step. New attribute values go through
 * the source's spelling so they use its encoding and references.
 */
#include "fr3writer.h"

#include "fr3source.h"

#include <algorithm>

namespace reports {

namespace {

class Writer {
public:
    explicit Writer(const Fr3Document &document)
        : m_source(document.source.get())
    {
        if (m_source) {
            m_text = m_source->text;
            m_spelling = m_source->spelling;
            m_indentStep = m_source->indentStep;
        }
    }

    QByteArray write(const Fr3Element &root)
    {
        // A document with no source gets a fresh UTF-8 declaration and CRLF line ends.
        if (!m_source) {
            m_out = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n";
            element(root, "\r\n");
            m_out += "\r\n";
            return m_out;
        }
        const QByteArrayView declaration = m_text.first(m_source->rootStart);
        m_out = declaration.toByteArray();
        // The root stands at the line start the declaration text ends with.
        element(root, lineStartOf(declaration).toByteArray());
        m_out += m_text.sliced(m_source->rootEnd);
        return m_out;
    }

private:
    QByteArrayView text(qsizetype begin, qsizetype end) const
    {
        return m_text.sliced(begin, end - begin);
    }

    // What stands between the read child `k` and the one read before it (or the start tag).
    QByteArrayView gapBefore(const Fr3Origin &o, qsizetype k) const
    {
        return text(k == 0 ? o.contentStart : o.children[k - 1].end, o.children[k].begin);
    }

    bool readHere(const Fr3Element &e) const
    {
        // Elements read from another source carry offsets into other text, so they are written as
        // made anew.
        return m_source && e.origin.source.get() == m_source;
    }

    // `at`: the line break and indentation the element stands at.
    void element(const Fr3Element &e, const QByteArray &at)
    {
        if (!readHere(e))
            return madeAnew(e, at);
        const Fr3Origin &o = e.origin;
        const bool hadEndTag = o.end != o.contentStart;
        // childless, as read or by an edit: the end tag stays only where it was read so
        const bool selfClosing = e.children.empty() && !(hadEndTag && o.children.isEmpty());
        startTag(e, selfClosing);
        if (selfClosing)
            return;
        // an added child stands as the last one read does
        const QByteArray newChildAt =
            o.children.isEmpty() ? at + m_indentStep
                                 : lineStartOf(gapBefore(o, o.children.size() - 1)).toByteArray();
        for (const Fr3Element &child : e.children) {
            // A read child found by its offset gets its original gap in front of it, wherever it
            // now sits among its siblings.
            const qsizetype k = childIndex(o, child);
            if (k < 0) {
                m_out += newChildAt;
                element(child, newChildAt);
                continue;
            }
            const QByteArrayView gap = gapBefore(o, k);
            m_out += gap;
            element(child, lineStartOf(gap).toByteArray());
        }
        // The element was read self-closing but now has children, so it gets a new end tag at its
        // own line start.
        if (!hadEndTag) {
            m_out += at + endTag(e.name);
            return;
        }
        // The bytes after the last read child are copied as read. A renamed element gets a new end
        // tag instead of the old one.
        m_out += text(o.children.isEmpty() ? o.contentStart : o.children.last().end, o.endTagStart);
        m_out += e.name == o.name ? text(o.endTagStart, o.end).toByteArray() : endTag(e.name);
    }

    // Which of the children read with `parent` the child is, or -1.
    qsizetype childIndex(const Fr3Origin &parent, const Fr3Element &child) const
    {
        if (!readHere(child))
            return -1;
        // Binary search over spans sorted by begin, matching the child by its exact start offset.
        const auto found = std::lower_bound(
            parent.children.begin(), parent.children.end(), child.origin.start,
            [](const Fr3Origin::Span &span, qsizetype start) { return span.begin < start; });
        return found != parent.children.end() && found->begin == child.origin.start
                   ? found - parent.children.begin()
                   : -1;
    }

    // As read where name and attributes are; else each attribute as read that is still there,
    // the others written anew.
    void startTag(const Fr3Element &e, bool selfClosing)
    {
        const Fr3Origin &o = e.origin;
        const bool wasSelfClosing = o.end == o.contentStart;
        // An unchanged start tag is copied whole, blanks and line breaks inside it included.
        if (e.name == o.name && e.attributes == o.attributes && selfClosing == wasSelfClosing) {
            m_out += text(o.start, o.contentStart);
            return;
        }
        m_out += '<' + e.name;
        for (const Fr3Attribute &a : e.attributes) {
            // An attribute is copied as read only if both name and value match one read; its bytes
            // run to the next attribute's start.
            const qsizetype i = o.attributes.indexOf(a);
            if (i >= 0)
                m_out += text(o.attributeStarts[i], o.attributeStarts[i + 1]);
            else
                attribute(a);
        }
        // The close of the tag is copied only when its self-closing form is unchanged.
        if (selfClosing == wasSelfClosing)
            m_out += text(o.attributeStarts.last(), o.contentStart);
        else
            m_out += selfClosing ? "/>" : ">";
    }

    void madeAnew(const Fr3Element &e, const QByteArray &at)
    {
        m_out += '<' + e.name;
        for (const Fr3Attribute &a : e.attributes)
            attribute(a);
        if (e.children.empty()) {
            m_out += "/>";
            return;
        }
        m_out += '>';
        // Children of a new element each go on their own line, one indent step deeper.
        const QByteArray childAt = at + m_indentStep;
        for (const Fr3Element &child : e.children) {
            m_out += childAt;
            element(child, childAt);
        }
        m_out += at + endTag(e.name);
    }

    void attribute(const Fr3Attribute &a)
    {
        // The value is encoded by attribute name, since memo texts may be spelled in a different
        // encoding from other attributes.
        m_out += ' ' + a.name + "=\"" + m_spelling.encode(a.value, a.name) + '"';
    }

    static QByteArray endTag(const QByteArray &name) { return "</" + name + '>'; }

    const Fr3Source *m_source;
    QByteArrayView m_text;
    Fr3Spelling m_spelling;
    QByteArray m_indentStep;
    QByteArray m_out;
};

} // namespace

QByteArray writeFr3Text(const Fr3Document &document)
{
    return Writer(document).write(document.root);
}

} // namespace reports
