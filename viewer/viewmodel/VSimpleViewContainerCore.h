// What both simple-view containers are: the data object of one simple-view window, which makes
// the window, view and parameter set, ties them in one relation with itself as the data, asks
// the loader for frames under the window's key and takes the loader's deliveries.
#pragma once

#include "api/framework/VSubject.h"
#include "api/study/IVData.h"
#include "base/CString.h"
#include "viewer/module/HalvexExport.h"

#include <memory>
#include <mutex>

class CLImage;
class CVDataInstanceInfo;
class CVParameter;
class CVSimpleParamSet;
class CVSimpleViewBase;
class CVWnd;
class CWnd;

class HALVEX_EXPORT CVSimpleViewContainerCore : public IVData, public CVSubject {
public:
    static constexpr DWORD kWindowStyle = 0x52000000;

    ~CVSimpleViewContainerCore() override;
    CVSimpleViewContainerCore(const CVSimpleViewContainerCore&) = delete;
    CVSimpleViewContainerCore& operator=(const CVSimpleViewContainerCore&) = delete;

    int ProcessRelation(unsigned int, void*) override { return 1; }
    int CleanUp() override;
    int TransferData(const _CALLERID& caller, void* image, unsigned int length, int reserved, int value) override;
    CString GetType() override { return L"SIMPLE_VIEW"; }
    CString GetLoaderErrorMsg() override;

    int GetIndex() const { return m_index; }
    // "0/0/<relation id>/0/0/0": the name of the window's requests to the loader.
    CString GetWindowKey();
    int SetViewOption(int mode);
    int ResetParam();
    // Withdraws the window's pending order from the loader.
    int CancelLoading();
    CVWnd* GetWindow() const { return m_window.get(); }
    CWnd* GetHost() const { return m_host; }
    // The set of the window's relation, null when the relation holds none.
    CVParameter* RelationSet();
    // Moves the window (width right - left) and lays the view out in its client area.
    void PlaceWindow(int left, int top, int right, int bottom);

protected:
    CVSimpleViewContainerCore(CWnd* parent, int index, std::unique_ptr<CVSimpleViewBase> view,
                              std::unique_ptr<CVSimpleParamSet> set);
    // Asks for frame 0 of the instance: 0 failed, else the loader's answer; image when at hand.
    int RequestFrame(CVDataInstanceInfo* instance, CLImage*& image);
    // Shows what the loader answered: the image, the error state (or the movie symbol), or
    // nothing while the frame is on its way; the parameter's answer for an image, else 2.
    int Deliver(CVDataInstanceInfo* instance, int answer, CLImage* image, bool fit, int percent);
    virtual void Fit(int percent) = 0;
    // The instance whose address names the container's orders to the loader.
    virtual CVDataInstanceInfo* OrderInstance() = 0;

    std::unique_ptr<CVSimpleViewBase> m_view;
    std::unique_ptr<CVSimpleParamSet> m_set;
    std::recursive_mutex m_lock;

private:
    int m_index = 0;
    CWnd* m_host = nullptr;
    std::unique_ptr<CVWnd> m_window;
};
