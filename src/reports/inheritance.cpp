#include "inheritance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace reports {

namespace {

constexpr int DeepestInheritance = 8;

Fr3Element *childNamed(Fr3Element &parent, const QString &name)
{
    for (Fr3Element &child : parent.children)
        if (child.value("Name").compare(name, Qt::CaseInsensitive) == 0)
            return &child;
    for (Fr3Element &child : parent.children)
        if (Fr3Element *found = childNamed(child, name))
            return found;
    return nullptr;
}

// A list without a name of its own (Variables, Datasets, Styles) by its element's name.
Fr3Element *listOfKind(Fr3Element &parent, const QByteArray &kind)
{
    for (Fr3Element &child : parent.children)
        if (child.name == kind && child.value("Name").isEmpty())
            return &child;
    return nullptr;
}

// The child's list items over the parent's: one of the same name replaced, the others added, so
// the parent's variables stay beside the child's own.
void mergeList(Fr3Element &list, const Fr3Element &changes)
{
    for (const Fr3Element &item : changes.children) {
        const QString name = item.value("Name");
        const auto same =
            std::find_if(list.children.begin(), list.children.end(), [&](const Fr3Element &kept) {
                return !name.isEmpty() && kept.value("Name") == name;
            });
        if (same != list.children.end())
            *same = item;
        else
            list.children.push_back(item);
    }
}

// The child's changes onto the parent's element: its attributes, its changed and added
// elements.
void applyChanges(Fr3Element &target, const Fr3Element &changes)
{
    for (const Fr3Attribute &attribute : changes.attributes)
        if (attribute.name != "ParentReport" && attribute.name != "Name")
            target.set(attribute.name, attribute.value);
    for (const Fr3Element &change : changes.children) {
        if (change.name != "inherited" && change.value("Name").isEmpty()) {
            if (Fr3Element *list = listOfKind(target, change.name))
                mergeList(*list, change);
            else
                target.children.push_back(change);
            continue;
        }
        Fr3Element *existing = childNamed(target, change.value("Name"));
        if (change.name == "inherited") {
            if (existing)
                applyChanges(*existing, change);
        } else if (existing && !change.value("Name").isEmpty()) {
            *existing = change;
        } else {
            target.children.push_back(change);
        }
    }
}

Fr3Document resolve(const Fr3Document &child, const QStringList &folders, QStringList &chain)
{
    const QString parentName = child.root.value("ParentReport");
    if (chain.size() > DeepestInheritance || chain.contains(parentName, Qt::CaseInsensitive))
        throw TemplateError{
            QStringLiteral("Šablona dědí v kruhu: %1.")
                .arg((chain + QStringList{parentName}).join(QStringLiteral(" → ")))};
    chain << parentName;
    // only its file name counts: a parent named by the author's own path (C:\Reports\Base.fr3)
    // is found beside the template like any other, and no path reaches outside the folders
    const QString fileName = parentName.section(u'\\', -1).section(u'/', -1);
    QString path;
    for (const QString &folder : folders) {
        const QString candidate = QDir(folder).filePath(fileName);
        if (!folder.isEmpty() && QFileInfo(candidate).isFile()) {
            path = candidate;
            break;
        }
    }
    if (fileName.isEmpty() || path.isEmpty())
        throw TemplateError{QStringLiteral("Rodičovská šablona %1 nebyla nalezena (hledáno v %2).")
                                .arg(parentName, folders.join(QStringLiteral(", ")))};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError{QStringLiteral("Rodičovskou šablonu %1 nelze otevřít: %2")
                                .arg(parentName, file.errorString())};
    Fr3Document parent = Fr3Document::read(file.readAll());
    if (isInherited(parent))
        parent = resolve(parent, folders, chain);
    if (parent.root.name != "TfrxReport")
        throw TemplateError{
            QStringLiteral("Rodičovská šablona %1 není šablona sestavy.").arg(parentName)};
    applyChanges(parent.root, child.root);
    return parent;
}

} // namespace

bool isInherited(const Fr3Document &document)
{
    return document.root.name == "inherited";
}

Fr3Document inheritedDocument(const Fr3Document &child, const QStringList &folders)
{
    QStringList chain;
    return resolve(child, folders, chain);
}

} // namespace reports
