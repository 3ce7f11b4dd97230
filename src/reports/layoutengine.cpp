#include "layoutengine.h"

#include "bandtree.h"
#include "data/datasets.h"
#include "htmltext.h"
#include "numberformat.h"
#include "script/interpreter.h"
#include "script/objectstate.h"
#include "textlayout.h"
#include "valueformat.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

namespace reports {

namespace {

constexpr double Epsilon = 0.01;

struct Accumulator {
    const AggregateCall *call = nullptr;
    double sum = 0;
    double minimum = 0;
    double maximum = 0;
    int count = 0;

    void add(const Value &value)
    {
        if (call->kind == AggregateKind::Count) {
            ++count;
            return;
        }
        if (value.isNull())
            return;
        const double x = value.toNumber();
        minimum = count == 0 ? x : std::min(minimum, x);
        maximum = count == 0 ? x : std::max(maximum, x);
        sum += x;
        ++count;
    }
    void reset() { sum = minimum = maximum = 0, count = 0; }
    double result() const
    {
        switch (call->kind) {
        case AggregateKind::Sum: return sum;
        case AggregateKind::Avg: return count ? sum / count : 0;
        case AggregateKind::Min: return minimum;
        case AggregateKind::Max: return maximum;
        case AggregateKind::Count: return count;
        }
        return 0;
    }
};

struct BandInstance {
    double height = 0;
    std::vector<PagePrimitive> items; // rects relative to the band
};

struct Keep {
    bool active = false;
    bool pending = false;
    const Band *owner = nullptr;
    size_t page = 0;
    size_t item = 0;
    double y = 0;
};

// Where a data set stands: its rows and the current one.
struct Cursor {
    std::shared_ptr<const RowSource> owned; // a detail's rows queried for its master's row
    const RowSource *rows = nullptr;
    int row = -1;
    bool given = true; // false: the print has no rows for it, its bands print once, empty
    QString name;
};

const NoRows noRows;

class Engine : public ExpressionContext, public script::ScriptHost {
public:
    Engine(std::shared_ptr<const ReportTemplate> report, const DataSets &sets,
           const PrepareOptions &options)
        : m_report(std::move(report))
        , m_sets(sets)
        , m_options(options)
        , m_separators(Separators::of(options.locale))
    {
        const QString main = mainDataSet();
        m_mainKey = DataSets::key(main);
        // the main data set's rows: given by its name, else the print's main rows
        const RowSource *named = main.isEmpty() ? nullptr : sets.rows(main);
        m_main.rows = named ? named : sets.main() ? sets.main() : &noRows;
    }

    PreparedReport run()
    {
        installFontSubstitutes();
        QStringList errors = m_report->errors;
        std::vector<BandTree> trees;
        for (const TemplatePage &page : m_report->pages)
            trees.push_back(BandTree::of(page, errors));
        if (!errors.isEmpty())
            throw PrepareError(errors);
        for (const TemplatePage &page : m_report->pages)
            m_state.addPage(page);
        try {
            if (!trees.empty()) {
                m_tree = &trees.front(); // what the script's first moments may show
                m_page = &m_report->pages.front();
            }
            m_main.row = m_main.rows->rowCount() > 0 ? 0 : -1; // the script sees the first row
            startScript();
            for (size_t i = 0; i < trees.size(); ++i) {
                const TemplatePage &page = m_report->pages[qsizetype(i)];
                Cursor &cursor = page.dataSetName.isEmpty() ? m_main : cursorOf(page.dataSetName);
                if (page.dataSetName.isEmpty() || !cursor.given) {
                    if (!cursor.given)
                        noteMissing(QStringLiteral("Stránka %1 tiskne data \"%2\", pro která tisk "
                                                   "nedostal dotaz: tiskne se jednou, s prázdnými "
                                                   "poli.")
                                        .arg(page.name, page.dataSetName));
                    m_main.row = m_main.rows->rowCount() > 0 ? 0 : -1;
                    runPage(page, trees[i]);
                    continue;
                }
                // a page bound to the data prints once for each of its rows
                for (int row = 0; row < cursor.rows->rowCount(); ++row) {
                    cursor.row = row;
                    runPage(page, trees[i], row > 0 && !page.resetPageNumbers);
                }
            }
        } catch (const ExpressionError &error) {
            throw PrepareError({m_object.isEmpty()
                                    ? error.message
                                    : m_object + QStringLiteral(": ") + error.message});
        }
        PreparedReport out{m_report, std::move(m_pages), m_missing, {}, {m_state.keeper()}};
        if (m_options.pagesBefore == 0)
            fillTotalPages(out);
        return out;
    }

    // ExpressionContext
    Value field(const QString &dataSet, const QString &column) const override
    {
        const Cursor &cursor = dataSet.isEmpty() ? m_main : cursorOf(dataSet);
        const int index = columnOf(cursor, column);
        if (index < 0)
            return QString();
        if (cursor.row < 0 || cursor.row >= cursor.rows->rowCount())
            return {};
        Value value = cursor.rows->value(cursor.row, index);
        if (value.isNull()) { // empty fields read as zero or empty text
            switch (cursor.rows->columnType(index)) {
            case ColumnType::Number: return 0.0;
            case ColumnType::Text: return QString();
            case ColumnType::DateTime: break;
            }
        }
        return value;
    }

    // A field's column; a field the data set lacks prints empty, and the user is told (once
    // for a data set the print has no rows for).
    int columnOf(const Cursor &cursor, const QString &column) const
    {
        const auto key = std::make_pair(&cursor, column);
        auto known = m_columns.find(key);
        if (known == m_columns.end())
            known = m_columns.insert(key, cursor.rows->columnIndex(column));
        if (*known < 0 && cursor.given)
            noteMissing(QStringLiteral("Pole \"%1\" v datech sestavy není.").arg(column));
        else if (!cursor.given)
            noteMissing(QStringLiteral("Data \"%1\" nedostala dotaz; jejich pole jsou prázdná.")
                            .arg(cursor.name));
        return *known;
    }

    // The template's main data set: the one its first data band prints (else its first page),
    // which the print's main rows are for.
    QString mainDataSet() const
    {
        for (const TemplatePage &page : m_report->pages)
            for (const Band &band : page.bands)
                if (dataLevel(band.kind) == 0 && !band.dataSetName.isEmpty())
                    return band.dataSetName;
        for (const TemplatePage &page : m_report->pages)
            if (!page.dataSetName.isEmpty())
                return page.dataSetName;
        return {};
    }

    // A data set by name: the main one, one the print was given, or one it has no rows for.
    Cursor &cursorOf(const QString &dataSet) const
    {
        const QString key = DataSets::key(dataSet);
        // a template that binds no band to a data set reads its fields from the print's rows
        if (key.isEmpty() || key == m_mainKey || (m_mainKey.isEmpty() && !m_sets.contains(key)))
            return m_main;
        auto found = m_cursors.find(key);
        if (found != m_cursors.end())
            return found->second;
        Cursor cursor;
        cursor.rows = m_sets.rows(dataSet);
        cursor.given = m_sets.contains(dataSet);
        if (!cursor.rows)
            cursor.rows = &noRows;
        cursor.row = cursor.rows->rowCount() > 0 ? 0 : -1; // at its first row until a band moves it
        cursor.name = dataSet.trimmed();
        return m_cursors.emplace(key, cursor).first->second;
    }

    Cursor &cursorOfBand(const Band &band) const
    {
        return band.dataSetName.isEmpty() ? m_main : cursorOf(band.dataSetName);
    }

    Value variable(const QString &name) const override
    {
        const QString key = name.toUpper();
        if (key == QStringLiteral("DATE"))
            return QDateTime(m_options.printedAt.date(), QTime(0, 0), Qt::UTC);
        if (key == QStringLiteral("NOW"))
            return QDateTime(m_options.printedAt.date(), m_options.printedAt.time(), Qt::UTC);
        if (key == QStringLiteral("TIME"))
            return QDateTime(QDate(1899, 12, 30), m_options.printedAt.time(), Qt::UTC);
        if (key == QStringLiteral("PAGE") || key == QStringLiteral("PAGE#"))
            return m_options.pagesBefore + int(m_pages.size()) - m_firstNumberedPage;
        if (key == QStringLiteral("TOTALPAGES") || key == QStringLiteral("TOTALPAGES#"))
            return totalPagesMark();
        if (key == QStringLiteral("LINE"))
            return m_line;
        if (key == QStringLiteral("LINE#"))
            return m_lineOfReport;
        if (key == QStringLiteral("COPYNAME#"))
            return QString();
        if (key == QStringLiteral("VALUE") && m_highlighting)
            return m_memoValue;
        if (const auto set = m_scriptVariables.constFind(key); set != m_scriptVariables.constEnd())
            return *set;
        return reportVariable(name);
    }

    // A variable of the template, evaluated from its expression; one that refers to itself, or
    // that no one defined, prints empty and is listed.
    Value reportVariable(const QString &name) const
    {
        for (const ReportVariable &variable : m_report->variables) {
            if (variable.name.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            if (variable.expression.isEmpty() || m_evaluating.contains(variable.name))
                break;
            m_evaluating.insert(variable.name);
            const auto done = qScopeGuard([&] { m_evaluating.remove(variable.name); });
            return variable.expression.evaluate(*this);
        }
        noteMissing(QStringLiteral("Proměnná %1 nemá hodnotu.").arg(name));
        return QString();
    }

    void noteMissing(const QString &text) const
    {
        if (!m_missing.contains(text))
            m_missing << text;
    }

    Value aggregate(const AggregateCall &call) const override
    {
        const auto found = m_accumulatorOf.constFind(&call);
        return found == m_accumulatorOf.constEnd() ? Value(0.0)
                                                   : Value(m_accumulators[*found].result());
    }

    const Separators &separators() const override { return m_separators; }

    // ScriptHost: the objects and bands as the script leaves them, the engine's own values
    std::optional<Value> property(const QString &object, const QStringList &path) const override
    {
        if (object.compare(QStringLiteral("Engine"), Qt::CaseInsensitive) != 0)
            return m_state.property(object, path);
        const QString what = path.join(u'.').toUpper();
        if (what == QStringLiteral("PAGENO"))
            return variable(QStringLiteral("Page#"));
        if (what == QStringLiteral("CURY"))
            return m_y;
        if (what == QStringLiteral("FINALPASS"))
            return true;
        if (what == QStringLiteral("PAGEHEIGHT"))
            return m_printable.height();
        if (what == QStringLiteral("PAGEWIDTH"))
            return m_printable.width();
        return std::nullopt;
    }
    bool setProperty(const QString &object, const QStringList &path, const Value &value) override
    {
        return m_state.setProperty(object, path, value);
    }
    bool hasObject(const QString &name) const override
    {
        return m_state.has(name) ||
               name.compare(QStringLiteral("Engine"), Qt::CaseInsensitive) == 0;
    }
    void setVariable(const QString &name, const Value &value) override
    {
        m_scriptVariables.insert(name.toUpper(), value);
    }
    std::optional<Value> callMethod(const QString &object, const QStringList &path,
                                    const QList<Value> &arguments) override
    {
        const QString what = path.join(u'.').toUpper();
        if (object.compare(QStringLiteral("Engine"), Qt::CaseInsensitive) == 0) {
            if (what == QStringLiteral("SHOWBAND") && !arguments.isEmpty() && m_tree) {
                const Band *band = m_tree->named(arguments[0].toText());
                if (!band)
                    return std::nullopt;
                showBand(*band);
                return Value();
            }
            if (what == QStringLiteral("NEWPAGE") && m_tree) {
                newPage();
                return Value();
            }
            return std::nullopt;
        }
        // a memo's lines: Memo1.Memo.Clear, Memo1.Lines.Add('…')
        const QStringList text{QStringLiteral("Text")};
        if (what == QStringLiteral("MEMO.CLEAR") || what == QStringLiteral("LINES.CLEAR"))
            return m_state.setProperty(object, text, QString()) ? std::optional(Value())
                                                                : std::nullopt;
        if ((what == QStringLiteral("MEMO.ADD") || what == QStringLiteral("LINES.ADD")) &&
            !arguments.isEmpty()) {
            const QString before = m_state.property(object, text).value_or(Value()).toText();
            const QString line = arguments[0].toText();
            return m_state.setProperty(object, text,
                                       before.isEmpty() ? line
                                                        : before + QStringLiteral("\r\n") + line)
                       ? std::optional(Value())
                       : std::nullopt;
        }
        return std::nullopt;
    }

    void unknownFunction(const QString &name) const override
    {
        noteMissing(QStringLiteral("Funkce %1 není známa; dává prázdnou hodnotu.").arg(name));
    }

private:
    // The report's script: compiled, its main block run, then the report's OnStartReport. A
    // script it cannot read, or one in another language than Pascal, is told and not run; an
    // error in the main block is told and the handlers still run.
    void startScript()
    {
        const QString &source = m_report->script;
        if (source.trimmed().isEmpty())
            return;
        if (m_report->scriptLanguage.compare(QStringLiteral("PascalScript"), Qt::CaseInsensitive) !=
            0) {
            noteMissing(
                QStringLiteral("Skript v jazyce %1 se nevykonává.").arg(m_report->scriptLanguage));
            return;
        }
        try {
            m_script = script::Script::compile(source);
        } catch (const script::ScriptError &error) {
            noteMissing(QStringLiteral("Skript šablony nelze přečíst, nevykonává se: řádek %1: %2")
                            .arg(error.line)
                            .arg(error.message));
            return;
        }
        try {
            m_script->runMain(*this);
        } catch (const script::ScriptError &error) {
            noteMissing(QStringLiteral("Skript šablony, hlavní blok, řádek %1: %2")
                            .arg(error.line)
                            .arg(error.message));
        }
        fire(m_report->events, "OnStartReport", QStringLiteral("Report"));
    }

    // Runs the handler an object names for the event; one that fails is told with its line and
    // not run again, and the print goes on.
    void fire(const EventHandlers &events, const char *event, const QString &sender)
    {
        if (events.isEmpty()) // most objects name no handler: no lookup for every row
            return;
        const QString handler = events.value(QLatin1String(event));
        if (handler.isEmpty() || m_failedHandlers.contains(handler))
            return;
        if (!m_script || !m_script->hasProcedure(handler)) {
            m_failedHandlers.insert(handler);
            noteMissing(QStringLiteral("Událost %1 objektu %2 se nevykonává: skript nemá %3.")
                            .arg(QLatin1String(event), sender, handler));
            return;
        }
        // a handler may show a band whose handler shows a band…: a few levels, never unbounded
        if (m_handlerDepth >= MaxHandlerDepth) {
            m_failedHandlers.insert(handler);
            noteMissing(QStringLiteral("Skript: %1 (%2 objektu %3) se volá vnořeně víc než %4krát; "
                                       "dál se nevykonává.")
                            .arg(handler, QLatin1String(event), sender)
                            .arg(MaxHandlerDepth));
            return;
        }
        ++m_handlerDepth;
        const auto done = qScopeGuard([this] { --m_handlerDepth; });
        try {
            m_script->call(handler, sender, *this);
        } catch (const script::ScriptError &error) {
            m_failedHandlers.insert(handler);
            noteMissing(QStringLiteral("Skript: %1 (%2 objektu %3), řádek %4: %5; dál se "
                                       "nevykonává.")
                            .arg(handler, QLatin1String(event), sender)
                            .arg(error.line)
                            .arg(error.message));
        }
    }

    // A band's moments before it prints: its own, then each of its objects'.
    void fireBefore(const Band &band)
    {
        fire(band.events, "OnBeforePrint", band.name);
        for (const ReportObject &object : band.objects) {
            fire(object.events, "OnBeforePrint", object.name);
            fire(object.events, "OnAfterData", object.name);
        }
    }

    // Aggregates of every memo of the page: summed over their data band, reset after the band
    // they stand in has printed (unless they run through the report).
    void registerAggregates(const TemplatePage &page, const BandTree &tree)
    {
        m_accumulators.clear();
        m_accumulatorOf.clear();
        m_addedBy.clear();
        m_resetBy.clear();
        const Band *firstMaster = tree.masters.empty() ? nullptr : tree.masters.front().master;
        for (const Band &band : page.bands) {
            for (const ReportObject &object : band.objects) {
                for (const MemoPart &part : object.text.parts) {
                    for (const AggregateCall &call : part.expression.aggregates()) {
                        const Band *data = tree.masterOfFooter.value(&band, firstMaster);
                        if (!call.bandName.isEmpty()) {
                            data = tree.named(call.bandName);
                            if (!data)
                                throw ExpressionError{QStringLiteral("%1: pás %2 v šabloně není.")
                                                          .arg(object.name, call.bandName)};
                        }
                        const int index = int(m_accumulators.size());
                        m_accumulators.push_back({&call});
                        m_accumulatorOf.insert(&call, index);
                        if (data)
                            m_addedBy[data].push_back(index);
                        if (!(call.flags & 2))
                            m_resetBy[&band].push_back(index);
                    }
                }
            }
        }
    }

    // The page's bands over the data, its data set at the row it prints; pages numbered on from
    // the run before, or from 1.
    void runPage(const TemplatePage &page, const BandTree &tree, bool numberedOn = false)
    {
        m_page = &page;
        m_tree = &tree;
        registerAggregates(page, tree);
        m_printable = page.printableSize();
        m_origin = QPointF(page.margins.left() * PixelsPerMm, page.margins.top() * PixelsPerMm);
        // a page with no data band (a card of variables, a form) has no rows to lack
        bool anyRows = tree.masters.empty() && tree.verticals.empty();
        for (const MasterChain &chain : tree.masters)
            anyRows = anyRows || rowsOf(*chain.master) > 0;
        if (!anyRows && !(page.printIfEmpty && m_report->printIfEmpty))
            return;
        m_firstPageOfRun = int(m_pages.size());
        if (!numberedOn)
            m_firstNumberedPage = m_firstPageOfRun;
        startPage();
        for (size_t i = 0; i < tree.masters.size(); ++i)
            if (tree.masters[i].level == 0)
                runMaster(i);
        for (const Band *band : tree.verticals)
            runAcross(*band);
        if (tree.summary)
            showSummary(*tree.summary);
        endPage(true);
    }

    // How many rows a data band prints: its row count when bound to no data set, else its
    // data set's (at most its row count); none for a data set the print has no rows for.
    int rowsOf(const Band &master) const
    {
        if (master.dataSetName.isEmpty())
            return master.rowCount;
        const int rows = cursorOf(master.dataSetName).rows->rowCount();
        return master.rowCount > 0 ? std::min(master.rowCount, rows) : rows;
    }

    // The rows a data band prints, in order: its data set's rows that pass its filter; a band
    // bound to no data set prints its row count times. A master whose data set the print has no
    // rows for prints once with empty fields (a one-row header set: the company, the order), a
    // detail not at all; the user is told.
    std::vector<int> rowsToPrint(const Band &master, int level)
    {
        Cursor &cursor = cursorOfBand(master);
        if (!cursor.given) {
            noteMissing(QStringLiteral("Pás %1 tiskne data \"%2\", pro která tisk nedostal "
                                       "dotaz: %3.")
                            .arg(master.name, master.dataSetName,
                                 level == 0 ? QStringLiteral("tiskne se jednou, s prázdnými poli")
                                            : QStringLiteral("netiskne se")));
            return level == 0 ? std::vector<int>{-1} : std::vector<int>{};
        }
        const int count = rowsOf(master);
        std::vector<int> rows;
        rows.reserve(size_t(std::max(count, 0)));
        const bool bound = !master.dataSetName.isEmpty();
        for (int r = 0; r < count; ++r) {
            cursor.row = bound ? r : std::min(0, m_main.rows->rowCount() - 1);
            if (master.filter.isEmpty() || master.filter.evaluate(*this).toBoolean())
                rows.push_back(cursor.row);
        }
        return rows;
    }

    // A detail whose query takes parameters: its rows queried for the current row of the data
    // band above it, each parameter that row's field of the same name.
    void queryDetail(size_t index)
    {
        const MasterChain &chain = m_tree->masters[index];
        if (chain.level == 0 || !m_sets.isParametrised(chain.master->dataSetName))
            return;
        size_t above = index;
        while (above > 0 && m_tree->masters[above].level >= chain.level)
            --above;
        const Band &master = *m_tree->masters[above].master;
        Cursor &cursor = cursorOf(chain.master->dataSetName);
        cursor.owned = m_sets.rowsFor(chain.master->dataSetName, [&](const QString &name) {
            const Cursor &row = cursorOfBand(master);
            const int column = row.rows->columnIndex(name.toUpper());
            return column < 0 || row.row < 0 ? Value() : row.rows->value(row.row, column);
        });
        cursor.rows = cursor.owned ? cursor.owned.get() : &noRows;
        cursor.row = -1;
    }

    // A data band's rows with their headers, groups and footers; after each row the details
    // below it, each over its own rows.
    void runMaster(size_t index)
    {
        const MasterChain &chain = m_tree->masters[index];
        queryDetail(index);
        const std::vector<int> rows = rowsToPrint(*chain.master, chain.level);
        if (rows.empty())
            return;
        Cursor &cursor = cursorOfBand(*chain.master);
        std::vector<Value> groupValues(chain.groups.size());
        m_line = 0;
        BandColumns columns{*chain.master, m_x};
        for (size_t r = 0; r < rows.size(); ++r) {
            cursor.row = rows[r];
            if (r == 0) {
                if (chain.header && chain.master->keepHeader)
                    startKeep(chain.header);
                if (chain.header)
                    showOpening(chain.header);
                for (size_t g = 0; g < chain.groups.size(); ++g) {
                    groupValues[g] = chain.groups[g].header->condition.evaluate(*this);
                    showOpening(chain.groups[g].header);
                }
            } else {
                size_t changed = chain.groups.size();
                std::vector<Value> now(chain.groups.size());
                for (size_t g = 0; g < chain.groups.size(); ++g) {
                    now[g] = chain.groups[g].header->condition.evaluate(*this);
                    if (changed == chain.groups.size() && !(now[g] == groupValues[g]))
                        changed = g;
                }
                if (changed < chain.groups.size()) {
                    cursor.row = rows[r - 1]; // footers show the group's last row
                    for (size_t g = chain.groups.size(); g-- > changed;)
                        closeGroup(chain.groups[g]);
                    cursor.row = rows[r];
                    for (size_t g = changed; g < chain.groups.size(); ++g) {
                        groupValues[g] = now[g];
                        showOpening(chain.groups[g].header);
                    }
                    m_line = 0;
                    columns.next = 0;
                }
            }
            ++m_line;
            ++m_lineOfReport;
            const Band &master = *chain.master;
            if (master.keepTogether)
                startKeep(&master);
            if (chain.footer && master.keepFooter && r + 1 == rows.size())
                startKeep(chain.footer);
            columns.before(*this);
            showBand(master);
            columns.after(*this);
            runDetails(index);
            endKeep(&master);
            endKeep(chain.header); // kept with the first row
        }
        for (size_t g = chain.groups.size(); g-- > 0;)
            closeGroup(chain.groups[g]);
        if (chain.footer)
            showBand(*chain.footer);
        endKeep(chain.footer);
        m_open.removeAll(chain.header);
    }

    // The rows of a data band in columns: each row after the first of a line goes beside it,
    // the line as high as its highest row.
    struct BandColumns {
        const Band &band;
        double left; // of the first column
        int next = 0;
        double lineTop = 0;
        double lineBottom = 0;

        void before(Engine &engine) const
        {
            if (band.columns < 2 || next == 0)
                return;
            engine.m_y = lineTop;
            engine.m_x = left + next * (band.columnWidth + band.columnGap);
        }
        void after(Engine &engine)
        {
            if (band.columns < 2)
                return;
            if (next == 0)
                lineTop = engine.m_lastTop;
            lineBottom = next == 0 ? engine.m_y : std::max(lineBottom, engine.m_y);
            engine.m_y = lineBottom;
            engine.m_x = left;
            next = (next + 1) % band.columns;
        }
    };

    // A vertical data band: its rows side by side across the page, each as wide as the band,
    // on a new sheet when the width is used up; the block as high as its highest row.
    void runAcross(const Band &band)
    {
        const double step = band.width > Epsilon ? band.width : m_printable.width();
        const double left = m_x;
        double top = m_y;
        double bottom = m_y;
        double x = 0;
        m_line = 0;
        Cursor &cursor = cursorOfBand(band);
        for (const int row : rowsToPrint(band, 0)) {
            cursor.row = row;
            ++m_line;
            ++m_lineOfReport;
            if (x > 0 && x + step > m_printable.width() + Epsilon) {
                m_y = bottom;
                newPage();
                top = bottom = m_y;
                x = 0;
            }
            m_x = left + x;
            m_y = top;
            showBand(band);
            bottom = std::max(bottom, m_y);
            x += step;
        }
        m_x = left;
        m_y = bottom;
    }

    void runDetails(size_t index)
    {
        const int level = m_tree->masters[index].level;
        const int row = m_main.row; // a detail bound to no data set moves it
        const int line = m_line;
        for (size_t i = index + 1; i < m_tree->masters.size() && m_tree->masters[i].level > level;
             ++i)
            if (m_tree->masters[i].level == level + 1)
                runMaster(i);
        m_main.row = row;
        m_line = line;
    }

    // A header that opens a run: kept in mind to reprint on new pages and to keep together.
    void showOpening(const Band *header)
    {
        if (header->keepTogether)
            startKeep(header);
        showBand(*header);
        m_open.append(header);
    }

    void closeGroup(const GroupLevel &group)
    {
        if (group.footer)
            showBand(*group.footer);
        m_open.removeAll(group.header);
        endKeep(group.header);
    }

    // What is shown from here until endKeep(owner) goes to the next sheet whole when it does
    // not fit, unless another block is being kept already.
    void startKeep(const Band *owner)
    {
        if (!m_keep.active && !m_keep.pending)
            m_keep = Keep{false, true, owner, 0, 0, 0};
    }

    void endKeep(const Band *owner)
    {
        if (owner && m_keep.owner == owner)
            m_keep = Keep();
    }

    void showSummary(const Band &summary)
    {
        if (!summary.visible)
            return;
        if (!summary.printAtBottom) {
            showBand(summary);
            return;
        }
        fireBefore(summary);
        BandInstance b = build(summary.objects, summary);
        if (m_y > freeBottom() - b.height + Epsilon) {
            newPage();
            b = build(summary.objects, summary);
        }
        m_y = freeBottom() - b.height;
        place(b);
        afterShown(summary);
    }

    double freeBottom() const
    {
        const Band *footer = m_tree->pageFooter;
        return m_printable.height() - (footer && footer->visible ? footer->height : 0);
    }

    void showBand(const Band &band)
    {
        fireBefore(band);
        if (!m_state.isVisible(band)) {
            if (isDataBand(band.kind))
                addRow(band, true);
            if (band.printChildIfInvisible)
                showChild(band);
            return;
        }
        const bool firstOccurrence = !m_shown.contains(&band);
        m_shown.insert(&band);
        const bool exempt =
            firstOccurrence && (isDataBand(band.kind) || band.kind == BandKind::GroupHeader);
        if (band.startNewPage && !exempt && !m_inPageFrame && m_y > m_bodyTop + Epsilon)
            newPage();
        BandInstance b = build(band.objects, band);
        if (!m_inPageFrame && m_y + b.height > freeBottom() + Epsilon) {
            const bool moved = moveKeptBlock();
            if (moved || m_y > m_bodyTop + Epsilon) {
                if (!moved)
                    nextColumnOrPage();
                b = build(band.objects, band); // page numbers of the new page
            }
        }
        const bool keepsChild = band.keepChild && !band.childName.isEmpty();
        if (keepsChild)
            startKeep(&band);
        if (m_keep.pending) {
            m_keep.pending = false;
            m_keep.active = true;
            m_keep.page = m_pages.size() - 1;
            m_keep.item = m_pages.back().items.size();
            m_keep.y = m_y;
        }
        place(b);
        afterShown(band);
        fire(band.events, "OnAfterPrint", band.name);
        showChild(band);
        if (keepsChild)
            endKeep(&band);
    }

    void showChild(const Band &band)
    {
        if (band.childName.isEmpty())
            return;
        const Band *child = m_tree->named(band.childName);
        if (child && child != &band && child->kind == BandKind::Child)
            showBand(*child);
    }

    void addRow(const Band &band, bool hidden)
    {
        const auto added = m_addedBy.constFind(&band);
        if (added == m_addedBy.constEnd())
            return;
        for (const int index : *added) {
            Accumulator &accumulator = m_accumulators[index];
            if (hidden && !(accumulator.call->flags & 1))
                continue;
            accumulator.add(Expression::aggregateArgument(*accumulator.call, *this));
        }
    }

    void afterShown(const Band &band)
    {
        if (isDataBand(band.kind))
            addRow(band, false);
        const auto reset = m_resetBy.constFind(&band);
        if (reset != m_resetBy.constEnd())
            for (const int index : *reset)
                m_accumulators[index].reset();
    }

    // A kept block (a group kept together) that does not fit goes whole to the next sheet,
    // unless it already starts at the top of this one.
    bool moveKeptBlock()
    {
        if (!m_keep.active || m_keep.page != m_pages.size() - 1 || m_keep.y <= m_bodyTop + Epsilon)
            return false;
        std::vector<PagePrimitive> &items = m_pages.back().items;
        std::vector<PagePrimitive> moved(items.begin() + qsizetype(m_keep.item), items.end());
        items.erase(items.begin() + qsizetype(m_keep.item), items.end());
        const double blockHeight = m_y - m_keep.y;
        const double left = m_x;
        m_y = m_keep.y;
        nextColumnOrPage();
        const QPointF shift(m_x - left, m_y - m_keep.y);
        m_keep.page = m_pages.size() - 1;
        m_keep.item = m_pages.back().items.size();
        m_keep.y = m_y;
        for (PagePrimitive &p : moved) {
            p.rect.translate(shift);
            m_pages.back().items.push_back(std::move(p));
        }
        m_y += blockHeight;
        return true;
    }

    void newPage()
    {
        endPage(false);
        startPage();
    }

    // A page in columns goes on in its next column, at the top of the body, before a new page.
    void nextColumnOrPage()
    {
        if (m_column + 1 < m_page->columnLefts.size()) {
            m_x = m_page->columnLefts[++m_column];
            m_y = m_bodyTop;
            return;
        }
        newPage();
    }

    void startPage()
    {
        PreparedPage page;
        page.paper = m_page->paper;
        page.landscape = m_page->landscape;
        m_pages.push_back(std::move(page));
        m_y = 0;
        m_inPageFrame = true;
        fire(m_page->events, "OnBeforePrint", m_page->name);
        const bool first = int(m_pages.size()) - 1 == m_firstPageOfRun;
        if (first && !m_page->objects.isEmpty()) {
            const double y = m_y;
            place(build(m_page->objects, {}));
            m_y = y;
        }
        const Band *title = first ? m_tree->title : nullptr;
        const Band *header = m_tree->pageHeader;
        if (header && first && !header->printOnFirstPage)
            header = nullptr;
        for (const Band *band :
             m_page->titleBeforeHeader ? std::array{title, header} : std::array{header, title})
            if (band)
                showBand(*band);
        for (const Band *open : std::as_const(m_open))
            if (open->reprintOnNewPage)
                showBand(*open);
        m_inPageFrame = false;
        m_bodyTop = m_y;
        m_column = 0;
        m_x = m_page->columnLefts.value(0, 0);
    }

    void endPage(bool last)
    {
        const Band *footer = m_tree->pageFooter;
        const bool first = int(m_pages.size()) - 1 == m_firstPageOfRun;
        if (!footer || !footer->visible || (first && !footer->printOnFirstPage) ||
            (last && !footer->printOnLastPage))
            return;
        m_inPageFrame = true;
        fireBefore(*footer);
        BandInstance b = build(footer->objects, *footer);
        m_y = m_printable.height() - b.height;
        place(b);
        afterShown(*footer);
        m_inPageFrame = false;
    }

    void place(const BandInstance &b)
    {
        std::vector<PagePrimitive> &items = m_pages.back().items;
        const QPointF offset = m_origin + QPointF(m_inPageFrame ? 0 : m_x, m_y);
        for (PagePrimitive p : b.items) {
            p.rect.translate(offset);
            items.push_back(std::move(p));
        }
        m_lastTop = m_y;
        m_y += b.height;
    }

    QString memoText(const ReportObject &memo)
    {
        m_memoValue = Value();
        if (memo.text.isPlain())
            return memo.text.parts.front().literal;
        m_object = memo.name;
        QString text;
        for (const MemoPart &part : memo.text.parts) {
            text += part.literal;
            if (part.totalPages) {
                text += totalPagesMark();
            } else if (!part.source.isEmpty()) {
                const Value value = part.expression.evaluate(*this);
                m_memoValue = value;
                text += displayText(value,
                                    part.formatKind.isNull()
                                        ? memo.format
                                        : inlineFormat(part.formatKind, part.formatTag),
                                    memo.hideZeros, m_separators);
            }
        }
        m_object.clear();
        return text;
    }

    const TextLayout &layoutOf(const ReportObject &memo)
    {
        auto found = m_layouts.find(&memo);
        if (found == m_layouts.end())
            found = m_layouts.emplace(&memo, std::make_unique<TextLayout>(memo)).first;
        return *found->second;
    }

    // The band's objects with their texts, memos grown to their text and what lies below them
    // shifted down; a stretched band takes the height of its lowest object.
    BandInstance build(const QList<ReportObject> &objects, const Band &band)
    {
        BandInstance b;
        b.height = m_state.heightOf(band);
        b.items.reserve(size_t(objects.size()));
        bool stretching = band.stretched;
        Edges edges{m_printable.width(), 0, m_printable.width(), 0};
        const QHash<const ReportObject *, QString> flowed = flowedTexts(objects);
        for (const ReportObject &written : objects) {
            const ReportObject &object = m_state.current(written); // as the script left it
            if (!object.visible)
                continue;
            PagePrimitive p;
            p.object = &object;
            p.rect = object.geometry;
            if (object.kind == ReportObject::Kind::Picture && !object.dataField.isEmpty())
                p.image = pictureOf(object);
            if (object.kind == ReportObject::Kind::Barcode)
                p.barcode = barcodeOf(object);
            if (object.kind == ReportObject::Kind::Memo) {
                const auto flow = flowed.constFind(&written);
                p.text = flow != flowed.constEnd() ? *flow : memoText(object);
                const Highlight *highlight = highlightOf(object);
                if (highlight && !highlight->visible)
                    continue;
                if (highlight)
                    p.object = &highlight->styled;
                if (object.autoWidth)
                    fitWidth(p.rect, object, textWidth(object, readText(p)));
                stretching = stretching || object.stretch != StretchMode::DontStretch;
            }
            alignAcross(p, edges);
            b.items.push_back(std::move(p));
        }
        if (stretching)
            stretch(b, band);
        alignDown(b, edges);
        return b;
    }

    // A memo as wide as its text grows or shrinks away from the side its text keeps to: a
    // right-aligned one to the left, a centred one to both sides.
    static void fitWidth(QRectF &rect, const ReportObject &memo, double width)
    {
        const double by = width - rect.width();
        if (memo.alignment & Qt::AlignRight)
            rect.setLeft(rect.left() - by);
        else if (memo.alignment & Qt::AlignHCenter)
            rect.adjust(-by / 2, 0, by / 2, 0);
        else
            rect.setWidth(width);
    }

    // The texts of memos that flow into others (FlowTo): each keeps the lines that fit its
    // height, the rest goes on in the memo it names, which may flow on in turn.
    QHash<const ReportObject *, QString> flowedTexts(const QList<ReportObject> &objects)
    {
        QHash<const ReportObject *, QString> texts;
        QHash<QString, QString> passedOn; // by the receiving memo's upper-case name
        for (const ReportObject &written : objects) {
            if (written.flowTo.isEmpty() && passedOn.isEmpty())
                continue; // the common case: nothing flows in this band, nothing is looked up
            const ReportObject &memo = m_state.current(written);
            const QString name = memo.name.toUpper();
            if (memo.kind != ReportObject::Kind::Memo || !memo.visible ||
                (memo.flowTo.isEmpty() && !passedOn.contains(name)))
                continue;
            const QString text = passedOn.contains(name) ? passedOn.take(name) : memoText(memo);
            if (memo.flowTo.isEmpty()) {
                texts.insert(&written, text);
                continue;
            }
            const TextLayout &layout = layoutOf(memo);
            const QStringList lines = layout.lines(text, memo.geometry.width());
            qsizetype fitting = 0;
            while (fitting < lines.size() &&
                   layout.height(lines.mid(0, fitting + 1).join(u'\n'), memo.geometry.width()) <=
                       memo.geometry.height() + Epsilon)
                ++fitting;
            texts.insert(&written, lines.mid(0, fitting).join(u'\n'));
            passedOn.insert(memo.flowTo.toUpper(), lines.mid(fitting).join(u'\n'));
        }
        if (!passedOn.isEmpty()) // receivers that stand before their giver
            for (const ReportObject &written : objects)
                if (const auto rest = passedOn.constFind(written.name.toUpper());
                    rest != passedOn.constEnd())
                    texts.insert(&written, *rest);
        return texts;
    }

    // A picture kept in the row's data: PNG, JPEG, BMP or any other format Qt reads.
    QImage pictureOf(const ReportObject &picture) const
    {
        const int column = columnOf(m_main, picture.dataField);
        if (m_main.row < 0 || m_main.row >= m_main.rows->rowCount() || column < 0)
            return {};
        return QImage::fromData(m_main.rows->bytes(m_main.row, column));
    }

    // The first highlight of a memo whose condition holds for the value it shows.
    const Highlight *highlightOf(const ReportObject &memo)
    {
        if (memo.highlights.empty())
            return nullptr;
        m_object = memo.name;
        m_highlighting = true;
        const auto done = qScopeGuard([&] { m_highlighting = false, m_object.clear(); });
        for (const Highlight &h : memo.highlights)
            if (h.condition.evaluate(*this).toBoolean())
                return &h;
        return nullptr;
    }

    // A memo's text as it reads: what its size is measured by.
    static QString readText(const PagePrimitive &p)
    {
        return p.object->html ? htmlPlainText(p.text) : p.text;
    }

    // A bar code with its data from the row; data it cannot encode draws nothing, and the
    // user is told.
    std::shared_ptr<const BarcodeSymbol> barcodeOf(const ReportObject &barcode)
    {
        QString data;
        if (!barcode.barcodeData.isEmpty()) {
            m_object = barcode.name;
            data = barcode.barcodeData.evaluate(*this).toText();
            m_object.clear();
        } else if (!barcode.dataField.isEmpty()) {
            data = field({}, barcode.dataField).toText();
        } else {
            data = barcode.text.parts.isEmpty() ? QString() : barcode.text.parts.front().literal;
        }
        auto symbol = std::make_shared<BarcodeSymbol>(
            encodeBarcode(barcode.barcodeKind, data, barcode.barcodeText, barcode.addCheckDigit));
        if (symbol->error.isEmpty())
            return symbol;
        noteMissing(QStringLiteral("Čárový kód %1 nelze vytisknout (%2): %3")
                        .arg(barcode.name, data, symbol->error));
        return nullptr;
    }

    // The width of a memo's longest line with its gaps.
    double textWidth(const ReportObject &memo, const QString &text)
    {
        const TextLayout &layout = layoutOf(memo);
        double widest = 0;
        for (const QString &line : text.split(u'\n'))
            widest = std::max(widest, layout.advance(line));
        return widest + 2 * memo.gapX + 1;
    }

    // The free room of a band between the objects aligned to its edges so far.
    struct Edges {
        double width;
        double left, right; // the room between the objects aligned left and right
        double bottom;      // the height the bottom-aligned objects took
    };

    static void alignAcross(PagePrimitive &p, Edges &edges)
    {
        QRectF &r = p.rect;
        switch (p.object->align) {
        case ObjectAlign::Left:
            r.moveLeft(edges.left);
            edges.left += r.width();
            break;
        case ObjectAlign::Right:
            r.moveRight(edges.right);
            edges.right -= r.width();
            break;
        case ObjectAlign::Center: r.moveLeft((edges.width - r.width()) / 2); break;
        case ObjectAlign::Width:
            r.setLeft(0);
            r.setWidth(edges.width);
            break;
        case ObjectAlign::Client:
        case ObjectAlign::Bottom:
        case ObjectAlign::None: break;
        }
    }

    // Bottom and client alignment once the band's height is known.
    static void alignDown(BandInstance &b, Edges &edges)
    {
        for (PagePrimitive &p : b.items) {
            QRectF &r = p.rect;
            if (p.object->align == ObjectAlign::Bottom) {
                r.moveBottom(b.height - edges.bottom);
                edges.bottom += r.height();
            }
        }
        for (PagePrimitive &p : b.items) {
            if (p.object->align == ObjectAlign::Client)
                p.rect = QRectF(edges.left, 0, std::max(0.0, edges.right - edges.left),
                                std::max(0.0, b.height - edges.bottom));
        }
    }

    void stretch(BandInstance &b, const Band &band)
    {
        struct Growth {
            double bottom, left, right, by;
        };
        std::vector<Growth> growths;
        for (PagePrimitive &p : b.items) {
            if (p.object->stretch != StretchMode::ActualHeight)
                continue;
            const double needed = layoutOf(*p.object).height(readText(p), p.rect.width());
            if (needed > p.rect.height() + Epsilon) {
                growths.push_back(
                    {p.rect.bottom(), p.rect.left(), p.rect.right(), needed - p.rect.height()});
                p.rect.setHeight(needed);
            }
        }
        for (PagePrimitive &p : b.items) {
            const ReportObject &o = *p.object;
            if (o.shift == ShiftMode::DontShift)
                continue;
            double shift = 0;
            for (const Growth &g : growths) {
                const bool below = o.geometry.top() >= g.bottom - Epsilon;
                const bool overlaps = o.geometry.left() < g.right && o.geometry.right() > g.left;
                if (below && (o.shift == ShiftMode::Always || overlaps))
                    shift = std::max(shift, g.by);
            }
            p.rect.translate(0, shift);
        }
        if (band.stretched) {
            double bottom = 0;
            for (const PagePrimitive &p : b.items)
                bottom = std::max(bottom, p.rect.bottom());
            b.height = bottom;
        } else {
            for (const Growth &g : growths)
                b.height = std::max(b.height, g.bottom + g.by);
        }
        for (PagePrimitive &p : b.items)
            if (p.object->stretch == StretchMode::MaxHeight)
                p.rect.setBottom(b.height);
    }

    std::shared_ptr<const ReportTemplate> m_report;
    const DataSets &m_sets;
    PrepareOptions m_options;
    Separators m_separators;

    const TemplatePage *m_page = nullptr;
    const BandTree *m_tree = nullptr;
    QSizeF m_printable;
    QPointF m_origin;
    std::vector<PreparedPage> m_pages;
    int m_firstPageOfRun = 0;    // the first sheet of the page's run: its title and objects
    int m_firstNumberedPage = 0; // page 1 of [Page#]
    double m_x = 0;              // the left of the column being filled
    double m_y = 0;
    double m_lastTop = 0; // where the band placed last began
    double m_bodyTop = 0;
    qsizetype m_column = 0;
    bool m_inPageFrame = false;
    std::optional<script::Script> m_script;
    ObjectState m_state;
    QHash<QString, Value> m_scriptVariables; // set by the script, upper-case names
    QSet<QString> m_failedHandlers;
    static constexpr int MaxHandlerDepth = 4;
    int m_handlerDepth = 0;
    mutable Cursor m_main;
    QString m_mainKey;
    // the other data sets, by DataSets::key; a map, so that a cursor stays where it is while
    // others are added (bands hold on to theirs)
    mutable std::map<QString, Cursor> m_cursors;
    int m_line = 0;
    int m_lineOfReport = 0;
    QString m_object;  // the memo being filled, for error messages
    Value m_memoValue; // the value the memo filled last shows
    bool m_highlighting = false;
    QList<const Band *> m_open;
    QSet<const Band *> m_shown;
    Keep m_keep;

    std::vector<Accumulator> m_accumulators;
    QHash<const AggregateCall *, int> m_accumulatorOf;
    QHash<const Band *, std::vector<int>> m_addedBy;
    QHash<const Band *, std::vector<int>> m_resetBy;
    // a column by cursor and name: a detail queried anew per master row keeps its columns
    mutable QHash<std::pair<const Cursor *, QString>, int> m_columns;
    mutable QStringList m_missing;      // fields and variables that printed empty
    mutable QSet<QString> m_evaluating; // report variables being evaluated
    std::unordered_map<const ReportObject *, std::unique_ptr<TextLayout>> m_layouts;
};

} // namespace

PreparedReport prepareReport(std::shared_ptr<const ReportTemplate> report, const DataSets &sets,
                             const PrepareOptions &options)
{
    if (!report)
        return {};
    return Engine(std::move(report), sets, options).run();
}

PreparedReport prepareReport(std::shared_ptr<const ReportTemplate> report, const RowSource &rows,
                             const PrepareOptions &options)
{
    return prepareReport(std::move(report), DataSets(rows), options);
}

void fillTotalPages(PreparedReport &report)
{
    const QString mark = totalPagesMark();
    const QString total = QString::number(report.pages.size());
    for (PreparedPage &page : report.pages)
        for (PagePrimitive &p : page.items)
            if (p.text.contains(mark))
                p.text.replace(mark, total);
}

} // namespace reports
