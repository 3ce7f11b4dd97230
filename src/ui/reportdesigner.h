#pragma once

#include "reports/rowsource.h"
#include "reports/templateeditor.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QListWidget;
class QMenu;
class QScrollArea;
class QSplitter;
class QVBoxLayout;

namespace ui {

class DesignCanvas;
class DesignProperties;

// The data a template is designed over when no print gives them: the clerk's own query, run by
// the caller and kept with the site's settings (never in the template).
struct DesignQuery {
    QString query; // the one kept for this template; empty when none yet
    std::function<std::unique_ptr<reports::RowSource>(const QString &query)> run;
    std::function<void(const QString &query)> keep;
};

// The report designer: a template file edited as a page of bands and objects, with a property
// editor, the fields of the print's data (double-clicked or dragged onto a band), arrangement
// (align, same size, spread, front and back), page setup, undo and redo, preview over those
// data, save and save as; every command in the menus with an Alt accelerator. It edits only the
// template document; what it does not edit is written back as read.
class ReportDesigner : public QDialog {
    Q_OBJECT
public:
    // `rows` (may be empty) are the print query's rows: the field list and the preview.
    ReportDesigner(const QString &path, const reports::RowSource &rows, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    // Offers "Data → Dotaz dat…"; a kept query is run at once.
    void setDesignQuery(DesignQuery query);
    // Saving goes here when the template's own file cannot be written (an installed template):
    // the site's copy, which the prints then take; said when it happens.
    void setFallbackPath(const QString &path) { m_fallbackPath = path; }
    // The division between the page and the panels is kept in these settings between runs.
    void rememberLayoutIn(const QString &iniPath);

    reports::TemplateEditor &editor() { return *m_editor; }
    DesignCanvas *canvas() const { return m_canvas; }
    QListWidget *fields() const { return m_fields; }
    const QString &path() const { return m_path; }

    bool save();
    bool saveAs(const QString &path);
    void preview();
    // A text showing the field, in the selected band (or the first data band), where it
    // overlaps nothing.
    reports::ElementPath addField(const QString &column);
    // The same at a point of a band (its own pixels), with a caption before it when asked.
    reports::ElementPath addFieldAt(const QString &column, const reports::ElementPath &band,
                                    QPointF at, bool withCaption);
    reports::ElementPath addObject(const QByteArray &className);
    void addBand(const QByteArray &className);
    void deleteSelection();
    void copySelection();
    void paste();

public Q_SLOTS:
    void reject() override; // asks before unsaved changes are lost
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override; // Esc in the properties goes back to the page

private:
    reports::ElementPath targetBand() const;
    QString dataSetName() const;
    QRectF freePlace(const reports::ElementPath &band, QSizeF size) const;
    void buildMenus(QVBoxLayout *layout);
    void addArrangeMenu(QMenu *menu);
    void showRows(const reports::RowSource &rows);
    void askForQuery();
    void updateTitle();

    QString m_path;
    QString m_fallbackPath;
    QString m_layoutIni;
    const reports::RowSource *m_rows;
    std::unique_ptr<reports::RowSource> m_queriedRows;
    DesignQuery m_query;
    QAction *m_queryAction = nullptr;
    QSplitter *m_split = nullptr;
    QScrollArea *m_propertyScroll = nullptr;
    std::unique_ptr<reports::TemplateEditor> m_editor;
    DesignCanvas *m_canvas = nullptr;
    DesignProperties *m_properties = nullptr;
    QListWidget *m_fields = nullptr;
    QCheckBox *m_withCaption = nullptr;
    std::vector<reports::Fr3Element> m_clipboard;
};

} // namespace ui
