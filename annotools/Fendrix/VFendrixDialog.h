// The themed dialogs of the annotation tools: while one runs modally this library is the source
// of resources (bitmaps), and the source before it comes back afterwards.
#pragma once

#include "Fendrix/FendrixExport.h"
#include "Wendril/EXDialog.h"
#include "base/Types.h"

class FENDRIX_EXPORT CVFendrixDialog : public CEXDialog {
public:
    using CEXDialog::CEXDialog;

    INT_PTR DoModal() override;

    // This library as the resource source for the scope's life.
    class FENDRIX_EXPORT ResourceScope {
    public:
        ResourceScope();
        ~ResourceScope();
        ResourceScope(const ResourceScope&) = delete;
        ResourceScope& operator=(const ResourceScope&) = delete;

    private:
        HINSTANCE m_previous;
    };
};
