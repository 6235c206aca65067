#pragma once
// The About sheet's texts: the version line, the notices, and the Licences
// folder beside the programs, which the sheet offers to open when it exists.

#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace vantrel {

class AboutModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    Q_PROPERTY(QVariantList notices READ notices CONSTANT)
    Q_PROPERTY(bool hasLicences READ hasLicences CONSTANT)

public:
    using FolderOpener = std::function<void(const QString& folder)>;

    explicit AboutModel(QObject* parent = nullptr);

    QString versionLine() const;
    static QVariantList notices();
    QString licencesFolder() const;
    bool hasLicences() const;

    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    void setFolderOpener(FolderOpener opener) { opener_ = std::move(opener); }
    Q_INVOKABLE void openLicences();

private:
    QString programFolder_;
    FolderOpener opener_;
};

} // namespace vantrel
