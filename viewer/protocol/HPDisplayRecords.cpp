/*
 * Copies one display record onto another that may already hold data: plain fields are overwritten,
 * while the keyed maps are merged entry by entry. Neither method clears its maps, so a target that
 * must end up equal to the source has to start with empty ones.
 */
#include "viewer/protocol/HPDisplayRecords.h"

void _HPDISPLAYSET::CopyFrom(const _HPDISPLAYSET& source)
{
    // A field added to the struct needs a line here too, or copies made this way silently lose it.
    DisplaySetNumber = source.DisplaySetNumber;
    PresentationGroup = source.PresentationGroup;
    ImageSetNumber = source.ImageSetNumber;
    VirtualMonitor = source.VirtualMonitor;
    CombineCount = source.CombineCount;
    // With boxes 0 and 1 held here and just box 0 in the source, box 0 is overwritten and box 1
    // remains.
    for (const auto& [key, box] : source.ImageBoxes)
        ImageBoxes[key] = box;
    for (const auto& [key, filter] : source.FilterOperations)
        FilterOperations[key] = filter;
    for (const auto& [key, sorting] : source.SortingOperations)
        SortingOperations[key] = sorting;
    BlendingType = source.BlendingType;
    ReformattingType = source.ReformattingType;
    ReformattingThickness = source.ReformattingThickness;
    ReformattingInterval = source.ReformattingInterval;
    ReformattingViewDirection = source.ReformattingViewDirection;
    RenderingType = source.RenderingType;
    PatientOrientation = source.PatientOrientation;
    VOIType = source.VOIType;
    PseudoColorType = source.PseudoColorType;
    ShowGrayscaleInverted = source.ShowGrayscaleInverted;
    ShowImageTrueSize = source.ShowImageTrueSize;
    ShowGraphicAnnotation = source.ShowGraphicAnnotation;
    ShowPatientDemographics = source.ShowPatientDemographics;
    ShowAcqTechniques = source.ShowAcqTechniques;
    PresentationGroupDescription = source.PresentationGroupDescription;
    PresetLayout = source.PresetLayout;
    FUProperty = source.FUProperty;
}

void _HPNAVIGATIONINDICATOR::CopyFrom(const _HPNAVIGATIONINDICATOR& source)
{
    NavigationDisplaySet = source.NavigationDisplaySet;
    for (const auto& [key, displaySet] : source.ReferenceDisplaySets)
        ReferenceDisplaySets[key] = displaySet;
}
