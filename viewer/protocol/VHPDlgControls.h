// The controls of the hanging-protocol editor's template in one table: the template, the
// themes and the enable rules read it.
#pragma once

#include "viewer/protocol/VHPDlg.h"

namespace vhpdlgcontrols {

// Describes the editor's controls as constant data, one row for each control with its id, its sort
// and its fixed text. The sort tells readers of the table how a control behaves, so code that
// treats a group of controls alike can go by it and need not list ids. It matters to the code that
// fills the controls too: an EditCombo such as kSMItem can show text that its list lacks, while a
// DropList such as kSeriesAlias has to be given the entry first. The table holds no state and is
// the same for every dialog.
enum class Kind { Label, DropList, CategoryList, EditCombo, Button, IconButton, Check, Edit, List, Group };

// The caption points at a string literal, so a row owns nothing and can be copied freely. It is
// never null: kinds whose content is set at run time, namely the two list kinds, the EditCombo,
// the Edit and the List, carry an empty string, while labels, buttons, checks and groups carry the
// text to show. Keep that when adding a row, so that readers can use the pointer without a test.
struct Control {
    UINT id;
    Kind kind;
    const wchar_t* caption;
};

using D = CVHPDlg;
// The rows follow the dialog from the protocol list through the four steps to the bottom row, and
// the order carries meaning because of the step boxes at the end; a new control therefore goes
// into its panel's block, ahead of them. A label comes before the control it names, and a check
// before the field it switches, as with kSeriesNumberCheck and kSeriesNumber. Being inline, the
// table is one object shared by the sources that include this header.
inline constexpr Control kControls[] = {
    // Protocol list panel.
    {D::kGroupLabel, Kind::Label, L" User Group"}, {D::kLevelFilter, Kind::DropList, L""},
    {D::kModalityLabel, Kind::Label, L" Modality"}, {D::kModalityFilter, Kind::DropList, L""},
    {D::kAETitleLabel, Kind::Label, L" AE Title"}, {D::kAETitleFilter, Kind::DropList, L""},
    {D::kSearchCategory, Kind::CategoryList, L""}, {D::kSearchItem, Kind::EditCombo, L""},
    {D::kNew, Kind::Button, L"New"}, {D::kEdit, Kind::Button, L"Edit"}, {D::kDelete, Kind::Button, L"Delete"},
    {D::kCopy, Kind::Button, L"Copy"}, {D::kPriorityUp, Kind::IconButton, L"Up"},
    {D::kPriorityDown, Kind::IconButton, L"Down"}, {D::kProtocolList, Kind::List, L""},
    // Step 1.
    {D::kNameLabel, Kind::Label, L" HP Name"}, {D::kName, Kind::Edit, L""}, {D::kNameSuffix, Kind::Edit, L""},
    {D::kMatchModalityLabel, Kind::Label, L" Modality"}, {D::kMatchModality, Kind::DropList, L""},
    {D::kStationLabel, Kind::Label, L" AE Title"}, {D::kStation, Kind::DropList, L""},
    {D::kMatchCategory, Kind::CategoryList, L""}, {D::kMatchItem, Kind::EditCombo, L""},
    {D::kCrossLink, Kind::Check, L" Cross link mode"}, {D::kDedicatedFunctionCheck, Kind::Check, L" Dedicated function"},
    {D::kDedicatedFunction, Kind::DropList, L""}, {D::kPreprocessorCheck, Kind::Check, L" Additional process"},
    {D::kPreprocessor, Kind::DropList, L""}, {D::kAutoLoading, Kind::Check, L" Auto loading"},
    {D::kSkip, Kind::Check, L" Skip hanging protocol"},
    {D::kUseRelated, Kind::Check, L" Use related exam matching condition"},
    {D::kRelatedModalityLabel, Kind::Label, L" Modality"}, {D::kRelatedModality, Kind::DropList, L""},
    {D::kRelatedCategory, Kind::CategoryList, L""}, {D::kRelatedItem, Kind::EditCombo, L""},
    // Step 2.
    {D::kMonitorLayoutLabel, Kind::Label, L" Monitor layout"}, {D::kMonitorLayout, Kind::DropList, L""},
    {D::kImageSetLayoutLabel, Kind::Label, L" Image set Layout"}, {D::kImageSetLayout, Kind::DropList, L""},
    {D::kMonitorPrev, Kind::IconButton, L"<"}, {D::kMonitorNext, Kind::IconButton, L">"},
    {D::kMammo, Kind::Check, L" Mammo"}, {D::kWorklist, Kind::Check, L" Show worklist"},
    {D::kToolbarPosLabel, Kind::Label, L" Toolbar POS"}, {D::kToolbarPos, Kind::DropList, L""},
    {D::kThumbnailPosLabel, Kind::Label, L" Thumbnail POS"}, {D::kThumbnailPos, Kind::DropList, L""},
    {D::kThumbnailMode, Kind::Check, L"Image mode"}, {D::kToolbarPresetLabel, Kind::Label, L" Toolbar"},
    {D::kToolbarPreset, Kind::DropList, L""},
    // Step 3.
    {D::kDSLayoutLabel, Kind::Label, L" Display set layout"}, {D::kDSLayout, Kind::DropList, L""},
    {D::kSMPrev, Kind::IconButton, L"<"}, {D::kSMNext, Kind::IconButton, L">"},
    {D::kDedicatedSolutionLabel, Kind::Label, L" Dedicated solution"}, {D::kDedicatedSolution, Kind::DropList, L""},
    {D::kSMModalityLabel, Kind::Label, L" Modality"}, {D::kSMModality, Kind::DropList, L""},
    {D::kSMCategory, Kind::CategoryList, L""}, {D::kSMItem, Kind::EditCombo, L""},
    {D::kHistoricOrderLabel, Kind::Label, L" Historic order"}, {D::kHistoricOrder, Kind::DropList, L""},
    {D::kSameSpecialty, Kind::Check, L" Same specialty"}, {D::kLateralityLabel, Kind::Label, L"Image LAT"},
    {D::kLaterality, Kind::CategoryList, L""}, {D::kSeriesModalityLabel, Kind::Label, L" Modality"},
    {D::kSeriesModality, Kind::DropList, L""}, {D::kCombineSeries, Kind::Check, L" Combine series"},
    {D::kSeriesNumberCheck, Kind::Check, L" Series number"}, {D::kSeriesNumber, Kind::Edit, L""},
    {D::kSeriesOrderCheck, Kind::Check, L" Series order"}, {D::kSeriesOrder, Kind::Edit, L""},
    {D::kSeriesDescCheck, Kind::Check, L" Series desc"}, {D::kSeriesDesc, Kind::Edit, L""},
    {D::kSequenceCheck, Kind::Check, L" Sequence number"}, {D::kSequence, Kind::Edit, L""},
    {D::kBodyPartCheck, Kind::Check, L" Body part"}, {D::kBodyPart, Kind::Edit, L""},
    {D::kSeriesAliasCheck, Kind::Check, L" Series alias"}, {D::kSeriesAlias, Kind::DropList, L""},
    // Step 4.
    {D::kViewTypeLabel, Kind::Label, L" Display set type"}, {D::kViewType, Kind::DropList, L""},
    {D::kVPPrev, Kind::IconButton, L"<"}, {D::kVPNext, Kind::IconButton, L">"},
    // Bottom row.
    {D::kImport, Kind::Button, L"Import"}, {D::kExport, Kind::Button, L"Export"}, {D::kApply, Kind::Button, L"Apply"},
    {D::kSave, Kind::Button, L"Save"}, {D::kCancel, Kind::Button, L"Cancel"}, {D::kClose, Kind::Button, L"Close"},
    // The step boxes come last: a themed box paints over the siblings after it.
    {D::kStep1, Kind::Group, L"Step 1, Hanging protocol definition"},
    {D::kStep2, Kind::Group, L"Step 2, Screen layout"},
    {D::kStep3, Kind::Group, L"Step 3, Image set matching condition"},
    {D::kStep4, Kind::Group, L"Step 4, Display set property"},
};

} // namespace vhpdlgcontrols
