// DCMTK logs to the console through its own root logger. The layer's users expect the
// toolkit to speak through the layer's log (its destinations: memory function, file,
// screen), so the root logger's appenders are replaced once, when the layer is loaded.

#include "dicomkit/internal/ToolkitLog.h"

#include "dicomkit/internal/KitConfig.h"

#include <dcmtk/config/osconfig.h>
#include <dcmtk/oflog/appender.h>
#include <dcmtk/oflog/logger.h>
#include <dcmtk/oflog/oflog.h>
#include <dcmtk/oflog/spi/logevent.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace dicomkit {

namespace {

// The lines held on this thread while a ToolkitLogAside lives (null: none lives).
thread_local std::vector<std::pair<MsgLogType, std::string>>* t_held = nullptr;

// Reads up to a tag stop on purpose; the toolkit still calls that a warning.
bool isIntendedStop(const std::string& text)
{
    return text.find("encountered, skipping rest of dataset") != std::string::npos;
}

MsgLogType layerLevelOf(dcmtk::log4cplus::LogLevel level, const std::string& text)
{
    if (level >= dcmtk::log4cplus::ERROR_LOG_LEVEL)
        return MC_LOG_ERROR;
    if (level >= dcmtk::log4cplus::WARN_LOG_LEVEL)
        return isIntendedStop(text) ? MC_LOG_TRACE : MC_LOG_WARNING;
    if (level >= dcmtk::log4cplus::INFO_LOG_LEVEL)
        return MC_LOG_INFO;
    return MC_LOG_TRACE;
}

class LayerAppender : public dcmtk::log4cplus::Appender {
public:
    LayerAppender() { setName(DCMTK_LOG4CPLUS_TEXT("pelidor")); }
    ~LayerAppender() override { destructorImpl(); }
    void close() override {}

protected:
    void append(const dcmtk::log4cplus::spi::InternalLoggingEvent& event) override
    {
        const std::string text = event.getMessage().c_str();
        const MsgLogType level = layerLevelOf(event.getLogLevel(), text);
        if (t_held)
            t_held->emplace_back(level, text);
        else
            KitConfig::instance().log(level, text);
    }
};

struct ToolkitLogRoute {
    ToolkitLogRoute()
    {
        dcmtk::log4cplus::Logger root = dcmtk::log4cplus::Logger::getRoot();
        root.removeAllAppenders();
        root.addAppender(dcmtk::log4cplus::SharedAppenderPtr(new LayerAppender));
    }
};

// Process-wide by nature: the toolkit has one root logger.
const ToolkitLogRoute kToolkitLogRoute;

} // namespace

ToolkitLogAside::ToolkitLogAside() : m_nested(t_held != nullptr)
{
    if (!m_nested)
        t_held = new std::vector<std::pair<MsgLogType, std::string>>;
}

ToolkitLogAside::~ToolkitLogAside()
{
    if (m_nested)
        return; // the outer one decides
    const std::unique_ptr<std::vector<std::pair<MsgLogType, std::string>>> held(t_held);
    t_held = nullptr;
    for (const auto& [level, text] : *held)
        KitConfig::instance().log(m_keep ? level : MC_LOG_TRACE, text);
}

} // namespace dicomkit
