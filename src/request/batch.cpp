#include "request/batch.h"

namespace kvor {

BatchModel::BatchModel(QObject* parent) : QObject(parent) {}

void BatchModel::setRunEnabled(bool enabled)
{
    if (m_runEnabled != enabled) {
        m_runEnabled = enabled;
        emit enabledChanged();
    }
}

void BatchModel::setSaveEnabled(bool enabled)
{
    if (m_saveEnabled != enabled) {
        m_saveEnabled = enabled;
        emit enabledChanged();
    }
}

void BatchModel::append(const QString& commandLine, const QString& viewerLine)
{
    m_commands.append(commandLine);
    m_commandSelection = m_commands.size() - 1;
    m_viewers.append(viewerLine);
    m_viewerSelection = m_commands.size() - 1;
    emit changed();
}

void BatchModel::replace(const QStringList& commandLines, const QStringList& viewerLines)
{
    m_viewers = viewerLines;
    m_commands = commandLines;
    m_commandSelection = -1;
    m_viewerSelection = -1;
    if (!m_commands.isEmpty()) {
        m_commandSelection = 0;
        m_viewerSelection = m_viewers.isEmpty() ? -1 : 0;
    }
    emit changed();
}

void BatchModel::removeAt(int p)
{
    if (p >= 0 && p < m_commands.size()) {
        m_commands.removeAt(p);
    }
    if (p >= 0 && p < m_viewers.size()) {
        m_viewers.removeAt(p);
    }
    if (m_commandSelection >= m_commands.size()) {
        m_commandSelection = m_commands.size() - 1;
    }
    if (m_viewerSelection >= m_viewers.size()) {
        m_viewerSelection = m_viewers.size() - 1;
    }
    emit changed();
}

void BatchModel::select(int commandIndex, int viewerIndex)
{
    m_commandSelection = (commandIndex >= 0 && commandIndex < m_commands.size()) ? commandIndex : -1;
    m_viewerSelection = (viewerIndex >= 0 && viewerIndex < m_viewers.size()) ? viewerIndex : -1;
    emit changed();
}

void BatchModel::setViewerSelection(int index)
{
    if (index >= 0 && index < m_viewers.size() && index != m_viewerSelection) {
        m_viewerSelection = index;
        emit changed();
    }
}

} // namespace kvor
