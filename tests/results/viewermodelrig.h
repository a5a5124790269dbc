#pragma once

#include "common/messagebox.h"
#include "results/resultviewer.h"
#include "resultsfixtures.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <utility>
#include <vector>

namespace fixtures {

// A folder for one results file and the reasons a viewer model returned: the
// model shows nothing itself (the tests' cleanup checks), the viewer tells them.
class ViewerModelRig
{
protected:
    QTemporaryDir m_dir;
    QStringList m_told;
    // Every item model of every viewer model loaded here is checked against
    // the rules of item models for as long as the test runs.
    std::vector<std::unique_ptr<QAbstractItemModelTester>> m_testers;
    std::vector<std::unique_ptr<kvor::results::ResultViewerModel>> m_models;

    QString resultsPath() const { return m_dir.filePath("KVORDOSE.OUT"); }

    void note(const kvor::Status& status) { m_told += status.reasons(); }
    void note(const kvor::results::ResultViewerModel::Step& step) { note(step.status); }
    QStringList told() { return std::exchange(m_told, {}); }

    // A model that has loaded `bytes` as the folder's results file; the rig
    // keeps it until the next test.
    kvor::results::ResultViewerModel& loaded(const QByteArray& bytes, const QString& name = "KVORDOSE.OUT")
    {
        QFile::remove(m_dir.filePath(name));
        write(m_dir.filePath(name), bytes);
        kvor::results::ResultViewerModel& model =
            *m_models.emplace_back(std::make_unique<kvor::results::ResultViewerModel>(m_dir.path()));
        for (QAbstractItemModel* itemModel : std::initializer_list<QAbstractItemModel*>{
                 &model.table(), &model.setList(), &model.setFilter()}) {
            m_testers.push_back(std::make_unique<QAbstractItemModelTester>(
                itemModel, QAbstractItemModelTester::FailureReportingMode::QtTest));
        }
        note(model.beginLoading());
        note(model.finishLoading());
        return model;
    }

    // Before each test: no box shown, nothing told, an empty folder.
    void resetRig()
    {
        kvor::MessageBox::reset();
        m_told.clear();
        m_testers.clear();
        m_models.clear();
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }
};

} // namespace fixtures
