// The study list's PATIENT request over a medium folder, as the list asks it each time a
// medium is opened: for the answering process of the first request and for the later ones
// inside the running bench alike.
#pragma once

#include <memory>
#include <string>

class CDcmApp;

namespace benchworklist {

// The toolkit and the application object the study list asks for, for the life of a process.
class Toolkit {
public:
    Toolkit();
    ~Toolkit();
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

private:
    std::unique_ptr<CDcmApp> m_app;
};

// Connects to the folder and asks the request; the answer's UTF-8 text, or false when either
// step failed.
bool PatientAnswer(const std::string& folder, std::string& text);

} // namespace benchworklist
