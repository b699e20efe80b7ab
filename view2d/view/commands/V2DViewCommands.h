// The 2D view's command dispatcher and the handlers behind it: captures, uploads, image order,
// windowing presets, subtraction, hidden images and the study messages.
#pragma once

#include "view2d/view/state/V2DViewState.h"

class CV2DViewCommands {
public:
    // A part of the view whose core this is, with the state the view's parts share.
    CV2DViewCommands(CV2DViewCore& core, CV2DViewState& state) : m_core(core), m_state(state) {}
    // The whole view of which this is a part.
    CV2DView& View() const;

    // The selected images to the tele-consultation program (function-unit value 5601); 2.
    int SendToTeachingFile();
    // The number of a function key's viewer action (F1 to F12 by default): the windowing preset
    // of that number, which the preset box lists beside the key's name.
    int SetDataLayout(int value);
    // One operation of the dispatcher with its values, as the view runs it unless it stands in
    // for it; 2 when it acted.
    int PerformOperation(V2DOperation operation, int first, int second);
    int SendZoomNotice(double zoom);
    // Commands 162 and 163: the windowing-preset sheet of the view's modality and the editor of
    // the preset modalities.
    int ShowWindowingPresetSheet();
    int ConfigureModalities();
    // Asks the windowing presets (10755-10757) of the view's parameter, else of its data unit's
    // own parameters, which hold them.
    int AskWindowingPresets(unsigned int id, void* value, void* extra);
    // The menu texts of the modality's windowing presets (at most twelve, one per command 150
    // to 161); their count.
    int WindowingPresetTexts(const CString& modality, CStringArray& texts);
    // The data manipulator's key of the view's kept set.
    CString KeptSetKey();
    // Pastes the annotation clipboard into the cells of the selected images (or the popup cell).
    int PasteAnnotations();
    // The shared file of an image; empty when a key could lead outside the temporary folder.
    CString SharedImagePath(int index);
    // The hide/show images dialog over the view's hidden count, and its choice applied: 2 when
    // one was, 0 when the dialog was cancelled or refused the choice.
    int ShowHideImagesDialog();
    // The site export under the wait cursor for a user holding right 402 (flag 1 from the
    // function unit); 0.
    int SaveImageForSite(int flag);
    int RunVolumeMeasureCommand(UINT id);
    int RunScoutManagerCommand(int id);
    // The function unit's context toolbar at the cursor, which the layout manager opens.
    void OpenContextToolbar();

    // Steps the view's own operations and its other parts take through this part.
    // The view's overlay (31080) or annotation (31082) display on or off, drawn again; 2, or 0
    // without the parameter set.
    int ShowDisplayPart(UINT param, int on);
    // The analysis dialogs over the image of the cell: the filter preview and the palettes.
    void ShowImageFilterDialog(CV2DParamSet* set);
    void ShowPseudoColourDialog(CV2DParamSet* set);
    // The dispatcher's passes and its own rows.
    bool DispatchRanges(int id);
    bool DispatchSecondPass(int id);
    int CurrentImageIndex();
    int SendStudyKeyMessage(UINT message);
    int SendPeerReviewScore(int number);
    bool IsMaskFrameReady(int imageIndex, int frame);
    int SwitchSubtractionOff(CV2DParamSet& set, int index);
    int ApplySubtraction(CV2DParamSet& set, int index, int frames, const CVDlg2DSubtract& dialog);
    int MoveSelectedImages(bool first);
    int SortByOrdinal(CVDataUnit& unit);
    int ShareCell(CV2DView& cell, int index);

private:
    bool DispatchMenuIds(int id);
    void DispatchImageIds(int id);
    int SendStudyMessage(UINT message, void* data);
    int SetCurrentImageParam(UINT param, void* value);
    int RunListedOperation(V2DOperation operation, int first);
    void AfterCaptureDelay(std::function<void(CV2DView&)> work);
    void DelayedCapture(int mode);
    int CaptureSelectedCells(int mode);
    int CaptureSelectedImagesOnly();
    int CaptureImagesOnlyOfPage();
    // Uploads the study's captures from index `before` on and shows how it went; 0 when none
    // was made.
    int UploadCaptures(int before);
    // The study's capture count (0 without a study or a capture set).
    int StudyCaptureCount();
    int UploadNewCaptures(int before);
    int SendEmailOfSelection();
    int RunArchiveOnly(int id);
    void PostToPaneParent();

    CV2DViewCore& m_core;
    CV2DViewState& m_state;
};
