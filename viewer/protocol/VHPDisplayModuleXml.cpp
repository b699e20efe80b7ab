// The stored form of the display module: "Display_Module_Attributes" and below. Element names
// are those that stored protocols carry, odd spellings included.
#include "viewer/protocol/VHPDisplayModule.h"

#include "base/ComError.h"
#include "api/xmlhelpers/XmlHelpers.h"
#include "viewer/protocol/VHPXmlReader.h"
#include "viewer/protocol/VHPXmlWriter.h"

namespace vhpdisplaymodulexml {

constexpr const wchar_t* kFUProperty = L"FU_Property";
// In these tables the position of a word is the number held in the record, for writing and reading
// alike. Reordering a table or inserting a word would change the meaning of stored protocols and
// of the numbers in memory.
constexpr const wchar_t* kScrollTypes[] = {L"PAGE", L"ROW_COLUMN", L"IMAGE"};
constexpr const wchar_t* kPlaybackNames[] = {L"Looping", L"Sweeping", L"Stop"};
constexpr const wchar_t* kPresence[] = {L"PRESENT", L"NOT_PRESENT"};
constexpr const wchar_t* kOperators[] = {L"RANGE_EXCL",   L"CREATER_OR_EQUAL", L"LESS_OR_EQUAL", L"GREATER_THAN",
                                         L"LESS_THAN",    L"MEMBER_OF",        L"NOT_MEMBER_OF"};
constexpr const wchar_t* kDirections[] = {L"INCREASING", L"DECREASING"};
constexpr const wchar_t* kPartialData[] = {L"MAINTAIN_LAYOUT", L"ADAPT_LAYOUT"};
// The flags run against the usual habit: 0 is "YES" and 1 is "NO".
constexpr const wchar_t* kFlagWords[] = {L"YES", L"NO"};

// Turns a number into its stored word. For the scroll types 2 gives "IMAGE", while 3 or -1 gives
// empty text, so the element is written without a word and no failure is recorded.
template <size_t N>
CString WordOf(const wchar_t* const (&words)[N], int code)
{
    return code >= 0 && code < static_cast<int>(N) ? CString(words[code]) : CString();
}

// An unknown or missing word leaves the field as it was. For a fresh record that is its default;
// for a member of a module already in use it is the earlier value. The reader object isn't
// involved, so such a word isn't reported as a fault.
template <size_t N>
void ReadWord(const IXMLDOMNodePtr& item, const wchar_t* name, const wchar_t* const (&words)[N], int& field)
{
    const int found = CVHPXmlReader::Keyword(CVHPXmlReader::Text(item, name), words);
    if (found >= 0)
        field = found;
}

// The map key goes to the item as its index, which is how ReadEntries finds the place again.
// Nothing is returned here: failures gather in the writer, and WriteXML asks for them at the end.
void WriteImageBox(CVHPXmlWriter& writer, const IXMLDOMNodePtr& sequence, int key, const _HPIMAGEBOX& box)
{
    IXMLDOMNodePtr item = writer.Item(sequence, key);
    // Numbers counted from 0 in memory are stored from 1: box 0 is written as 1, and
    // NumberMinusOne brings it back to 0.
    writer.ElementPlusOne(item, L"Image_Box_Number", box.ImageBoxNumber);
    writer.Element(item, L"Combine_Index", box.CombineIndex);
    writer.Element(item, L"Display_Environment_Spatial_Position", CVHPXmlWriter::Rect(box.Left, box.Top, box.Right, box.Bottom));
    writer.Element(item, L"FUName", box.FUName);
    writer.Element(item, L"Image_Box_Layout_Type", box.LayoutType);
    writer.Element(item, L"Image_Box_Tile_Vertical_Dimesion", box.TileVertical);
    writer.Element(item, L"Image_Box_Tile_Horizontal_Dimesion", box.TileHorizontal);
    writer.Element(item, L"Image_Box_Scroll_Direction", box.ScrollDirection);
    writer.Element(item, L"Image_Box_Small_Scroll_Type", WordOf(kScrollTypes, box.SmallScrollType));
    // This has to stay ahead of the large amount further down. Both elements carry the same name,
    // and ReadImageBox tells them apart by their order alone.
    writer.Element(item, L"Image_Box_Large_Scroll_Amount", box.SmallScrollAmount);
    writer.Element(item, L"Image_Box_Large_Scroll_Type", WordOf(kScrollTypes, box.LargeScrollType));
    writer.Element(item, L"Image_Box_Large_Scroll_Amount", box.LargeScrollAmount);
    writer.Element(item, L"Image_Box_Overlap_Priority", box.OverlapPriority);
    writer.Element(item, L"Preferred_Playback_Sequencing", WordOf(kPlaybackNames, box.PlaybackSequencing));
    writer.Element(item, L"Recommended_Display_Frame_Rate", box.FrameRate);
    writer.Element(item, L"Cine_Relative_To_RealTime", box.CineRelativeToRealTime);
}

// The four selector values are written by the writer's shared helper, and ReadFilter gets them
// back through its counterpart in the reader. The two have to stay in step.
void WriteFilter(CVHPXmlWriter& writer, const IXMLDOMNodePtr& sequence, int key, const _HPFILTEROPERATION& filter)
{
    IXMLDOMNodePtr item = writer.Item(sequence, key);
    writer.Element(item, L"Filter_By_Category", filter.Category);
    writer.Element(item, L"Filter_By_Attribute_Presence", WordOf(kPresence, filter.AttributePresence));
    writer.Selector(item, filter.Attribute, filter.VR, filter.Value, filter.ValueNumber);
    writer.Element(item, L"Filter_By_Operationrator", WordOf(kOperators, filter.Operator));
}

// The property's child elements under a new "FU_Property"; a text that does not parse, or
// whose root is another element, writes nothing.
void WriteFUProperty(CVHPXmlWriter& writer, const IXMLDOMNodePtr& item, const CString& property)
{
    // Empty text still produces an element. It doesn't come back as empty text, though:
    // ReadFUProperty then returns the XML of the empty element.
    if (property.IsEmpty()) {
        writer.Element(item, kFUProperty, CString());
        return;
    }
    IXMLDOMDocumentPtr parsed = CreateEmptyXMLDocument(TRUE);
    IXMLDOMNodePtr root;
    // The text comes from outside this module and may not be XML at all. Parsing can fail by its
    // return value or by throwing, and both end with a null root.
    try {
        if (parsed && parsed->loadXML(property) == VARIANT_TRUE)
            root = parsed->GetdocumentElement();
    } catch (const _com_error& error) {
        DumpComError(error);
        root = nullptr;
    }
    // Leaving here doesn't mark the writer as failed, so a property that can't be used is dropped
    // while WriteXML can still return 1. On reading, the missing element is replaced by an empty
    // one.
    if (!root || root->GetnodeName() != kFUProperty)
        return;
    // A new element is made and only the children are carried over from the parsed text, since
    // that text has its own document and its own root element. If they can't be merged, the whole
    // write counts as failed.
    IXMLDOMNodePtr copy = writer.Element(item, kFUProperty, CString());
    if (copy && MergeChildElements(copy, root, FALSE, TRUE) == FALSE)
        writer.Fail();
}

// Returns the XML of the whole element with its own tag, not just the content. WriteFUProperty
// relies on that when it checks the name of the root.
CString ReadFUProperty(const IXMLDOMNodePtr& item)
{
    CString property;
    if (IXMLDOMNodePtr element = CVHPXmlReader::Child(item, kFUProperty)) {
        try {
            property = element->Getxml();
        } catch (const _com_error& error) {
            DumpComError(error);
        }
    }
    // A missing element and one whose XML could not be fetched both end up here and give
    // "<FU_Property/>", so the result is never empty.
    if (property.IsEmpty())
        property.Format(L"<%s/>", kFUProperty);
    return property;
}

_HPIMAGEBOX ReadImageBox(CVHPXmlReader& reader, const IXMLDOMNodePtr& item)
{
    _HPIMAGEBOX box;
    box.ImageBoxNumber = reader.NumberMinusOne(item, L"Image_Box_Number");
    box.CombineIndex = reader.Number(item, L"Combine_Index");
    // One element holds all four edges as a single text, in the order left, top, right, bottom in
    // which WriteImageBox passes them.
    const RECT at = reader.Rect(CVHPXmlReader::Text(item, L"Display_Environment_Spatial_Position"));
    box.Left = at.left;
    box.Top = at.top;
    box.Right = at.right;
    box.Bottom = at.bottom;
    box.FUName = CVHPXmlReader::Text(item, L"FUName");
    box.LayoutType = CVHPXmlReader::Text(item, L"Image_Box_Layout_Type");
    box.TileVertical = reader.Number(item, L"Image_Box_Tile_Vertical_Dimesion");
    box.TileHorizontal = reader.Number(item, L"Image_Box_Tile_Horizontal_Dimesion");
    box.ScrollDirection = reader.Number(item, L"Image_Box_Scroll_Direction");
    ReadWord(item, L"Image_Box_Small_Scroll_Type", kScrollTypes, box.SmallScrollType);
    ReadWord(item, L"Image_Box_Large_Scroll_Type", kScrollTypes, box.LargeScrollType);
    // The small amount is stored under the large amount's name, before the large one.
    const std::vector<IXMLDOMNodePtr> amounts = CVHPXmlReader::Children(item, L"Image_Box_Large_Scroll_Amount");
    // The elements are told apart by position. Two of them with 1 and 5 give small 1 and large 5;
    // a single one counts as the small amount and leaves the large one at 0.
    box.SmallScrollAmount = amounts.size() > 0 ? reader.Number(GetNodeText(amounts[0])) : 0;
    box.LargeScrollAmount = amounts.size() > 1 ? reader.Number(GetNodeText(amounts[1])) : 0;
    box.OverlapPriority = reader.Number(item, L"Image_Box_Overlap_Priority");
    ReadWord(item, L"Preferred_Playback_Sequencing", kPlaybackNames, box.PlaybackSequencing);
    box.FrameRate = reader.Number(item, L"Recommended_Display_Frame_Rate");
    box.CineRelativeToRealTime = reader.Number(item, L"Cine_Relative_To_RealTime");
    return box;
}

// Mirrors WriteFilter. The selector arrives as a record of its own and is copied over field by
// field, because the filter keeps those values among its own fields.
_HPFILTEROPERATION ReadFilter(CVHPXmlReader& reader, const IXMLDOMNodePtr& item)
{
    _HPFILTEROPERATION filter;
    filter.Category = CVHPXmlReader::Text(item, L"Filter_By_Category");
    ReadWord(item, L"Filter_By_Attribute_Presence", kPresence, filter.AttributePresence);
    const _HPSELECTOR selector = reader.Selector(item);
    filter.Attribute = selector.Attribute;
    filter.VR = selector.VR;
    filter.Value = selector.Value;
    filter.ValueNumber = selector.ValueNumber;
    ReadWord(item, L"Filter_By_Operationrator", kOperators, filter.Operator);
    return filter;
}

// Every element child of the sequence into the entry of its "Index" (0 without one); an
// index that is not a number from 0 up is passed over.
template <class Record, class ReadOne>
void ReadEntries(CVHPXmlReader& reader, const IXMLDOMNodePtr& sequence, std::map<int, Record>& target, ReadOne readOne)
{
    // The star takes child elements of any name, so the index alone decides where an entry goes.
    // If two items share an index the later one replaces the earlier. Entries already in the map
    // under other indexes stay.
    for (const IXMLDOMNodePtr& item : CVHPXmlReader::Children(sequence, L"*")) {
        int key = 0;
        if (reader.Index(item, key) >= 0)
            target[key] = readOne(item);
    }
}

} // namespace vhpdisplaymodulexml

// The parts below write through one shared writer that remembers any failure, so the steps needn't
// be checked one by one. After a failure, what has been appended up to then stays under the node.
int CVHPDisplayModule::WriteXML(IXMLDOMNodePtr node) const
{
    if (!node)
        return 0;
    CVHPXmlWriter writer;
    IXMLDOMNodePtr module = writer.Element(node, L"Display_Module_Attributes", CString());
    if (!module)
        return 0;
    IXMLDOMNodePtr sequence = writer.Element(module, L"Display_Sets_Sequence", CString());
    // The result of WriteDisplaySets can be ignored, because the same writer is asked once more
    // after the tail.
    if (sequence)
        WriteDisplaySets(writer, sequence);
    WriteTail(writer, module);
    return writer.IsFailed() ? 0 : 1;
}

int CVHPDisplayModule::WriteDisplaySets(CVHPXmlWriter& writer, const IXMLDOMNodePtr& sequence) const
{
    using namespace vhpdisplaymodulexml;
    // The map hands out the sets by rising index, so the stored order follows the indexes and not
    // the order in which the sets were added.
    for (const auto& [key, set] : m_displaySets) {
        IXMLDOMNodePtr item = writer.Item(sequence, key);
        // These four numbers are stored from 1 and must be read with NumberMinusOne. The combine
        // count after them is a plain count and is stored as it is.
        writer.ElementPlusOne(item, L"Display_Set_Number", set.DisplaySetNumber);
        writer.ElementPlusOne(item, L"Display_Set_Presentation_Group", set.PresentationGroup);
        writer.ElementPlusOne(item, L"Image_Set_Number", set.ImageSetNumber);
        writer.ElementPlusOne(item, L"Virtual_Monitor_Number", set.VirtualMonitor);
        writer.Element(item, L"Combine_Count", set.CombineCount);
        // This sequence and the two after it are written even when the set has no entries.
        // ReadDisplaySets gives up on a set that lacks one of them, so leaving out an empty
        // sequence would make the protocol unreadable.
        IXMLDOMNodePtr boxes = writer.Element(item, L"Image_Boxes_Sequence", CString());
        for (const auto& [boxKey, box] : set.ImageBoxes)
            WriteImageBox(writer, boxes, boxKey, box);
        IXMLDOMNodePtr filters = writer.Element(item, L"Filter_Operations_Sequence", CString());
        for (const auto& [filterKey, filter] : set.FilterOperations)
            WriteFilter(writer, filters, filterKey, filter);
        IXMLDOMNodePtr sortings = writer.Element(item, L"Sorting_Operation_Sequence", CString());
        for (const auto& [sortKey, sorting] : set.SortingOperations) {
            IXMLDOMNodePtr entry = writer.Item(sortings, sortKey);
            writer.Element(entry, L"Sort_By_Category", sorting.Category);
            writer.Element(entry, L"Sorting_Direction", WordOf(kDirections, sorting.Direction));
        }
        writer.Element(item, L"Blending_Operation_Type", set.BlendingType);
        writer.Element(item, L"Reformatting_Operation_Type", set.ReformattingType);
        writer.Element(item, L"Reformatting_Thickness", set.ReformattingThickness);
        writer.Element(item, L"Reformatting_Interval", set.ReformattingInterval);
        writer.Element(item, L"Reformatting_Operation_Initial_View_Direction", set.ReformattingViewDirection);
        writer.Element(item, L"ThreeD_Rendering_Type", set.RenderingType);
        writer.Element(item, L"Display_Set_Patient_Orientation", set.PatientOrientation);
        writer.Element(item, L"VOI_Type", set.VOIType);
        writer.Element(item, L"Pseudo-color_Type", set.PseudoColorType);
        // With the flag table above, a 0 in the record is stored as "YES" and a 1 as "NO"; other
        // values leave the element empty.
        writer.Element(item, L"Show_Grayscale_Inverted", WordOf(kFlagWords, set.ShowGrayscaleInverted));
        writer.Element(item, L"Show_Image_True_Size_Flag", WordOf(kFlagWords, set.ShowImageTrueSize));
        writer.Element(item, L"Show_Grayscalephic_Annotation_Flag", WordOf(kFlagWords, set.ShowGraphicAnnotation));
        writer.Element(item, L"Show_Patient_Demographics_Flag", WordOf(kFlagWords, set.ShowPatientDemographics));
        writer.Element(item, L"Show_Acq_Techniques_Flag", WordOf(kFlagWords, set.ShowAcqTechniques));
        writer.Element(item, L"Display_Set_Presentation_Group_Description", set.PresentationGroupDescription);
        writer.Element(item, L"Display_Set_PresetLayout", set.PresetLayout);
        // This may add no element at all when the property text doesn't parse; the reader copes
        // with the gap.
        WriteFUProperty(writer, item, set.FUProperty);
    }
    return writer.IsFailed() ? 0 : 1;
}

void CVHPDisplayModule::WriteTail(CVHPXmlWriter& writer, const IXMLDOMNodePtr& module) const
{
    using namespace vhpdisplaymodulexml;
    writer.Element(module, L"Partial_Data_Display_Handling", WordOf(kPartialData, m_nPartialData));
    // Written even without any scrolling group, and so is the indicator sequence below: ReadTail
    // reports a failure when either one is missing.
    IXMLDOMNodePtr scrolling = writer.Element(module, L"Synchronized_Scrolling_Sequence", CString());
    for (const auto& [key, group] : m_scrolling) {
        CString pair;
        // The two set numbers share one text with a backslash between them, so 0 and 2 become
        // "0\2". They are stored as they stand, not raised by one like the navigation display set
        // below.
        pair.Format(L"%d\\%d", group.First, group.Second);
        writer.Element(writer.Item(scrolling, key), L"Display_Set_Scrolling_Group", pair);
    }
    IXMLDOMNodePtr indicators = writer.Element(module, L"Navigation_Indicator_Sequence", CString());
    for (const auto& [key, indicator] : m_indicators) {
        IXMLDOMNodePtr item = writer.Item(indicators, key);
        writer.ElementPlusOne(item, L"Navigation_Display_Set", indicator.NavigationDisplaySet);
        IXMLDOMNodePtr references = writer.Element(item, L"Reference_Display_Sets", CString());
        // References differ from the other entries: the value is an attribute beside the index,
        // not a child element. A reference under key 0 to set 3 becomes an Item with Index "0" and
        // Reference_Display_Sets "3".
        for (const auto& [referenceKey, displaySet] : indicator.ReferenceDisplaySets) {
            CString index;
            CString value;
            index.Format(L"%d", referenceKey);
            value.Format(L"%d", displaySet);
            // The 4 matches the four strings that follow, two names with their values. This call
            // goes past the writer, so its failure has to be reported by hand or WriteXML would
            // miss it.
            if (!AppendChildElement(references, L"Item", CString(), 4, L"Index", index.GetString(),
                                    L"Reference_Display_Sets", value.GetString()))
                writer.Fail();
        }
    }
}

// Nothing is cleared first: sets, groups and indicators under indexes that the stored form doesn't
// use survive the read. To load into a module already in use, its old content has to be removed
// beforehand.
int CVHPDisplayModule::ReadXML(IXMLDOMNodePtr node)
{
    if (!node)
        return 0;
    IXMLDOMNodePtr module = CVHPXmlReader::Child(node, L"Display_Module_Attributes");
    // A node without the module's element leaves the current content as it is and counts as
    // success, whereas a module without its display sets is an error.
    if (!module)
        return 1;
    IXMLDOMNodePtr sequence = CVHPXmlReader::Child(module, L"Display_Sets_Sequence");
    if (!sequence)
        return 0;
    CVHPXmlReader reader;
    // Both parts are read before either result is looked at, so the tail is still taken in when a
    // display set was broken off. Faults in single values show up in the reader and are asked for
    // last.
    const int sets = ReadDisplaySets(reader, sequence);
    const bool tail = ReadTail(reader, module);
    return sets == 1 && tail && !reader.IsFaulted() ? 1 : 0;
}

int CVHPDisplayModule::ReadDisplaySets(CVHPXmlReader& reader, const IXMLDOMNodePtr& sequence)
{
    using namespace vhpdisplaymodulexml;
    for (const IXMLDOMNodePtr& item : CVHPXmlReader::Children(sequence, L"*")) {
        int key = 0;
        if (reader.Index(item, key) < 0)
            continue;
        // The entry is reset before it is filled, so a repeated index leaves no mix of old and new
        // values. The reference points into the map, which means that the set counts as stored
        // from this line on, however far the reading gets.
        _HPDISPLAYSET& set = m_displaySets[key] = _HPDISPLAYSET();
        set.DisplaySetNumber = reader.NumberMinusOne(item, L"Display_Set_Number");
        set.PresentationGroup = reader.NumberMinusOne(item, L"Display_Set_Presentation_Group");
        set.ImageSetNumber = reader.NumberMinusOne(item, L"Image_Set_Number");
        set.VirtualMonitor = reader.NumberMinusOne(item, L"Virtual_Monitor_Number");
        set.CombineCount = reader.Number(item, L"Combine_Count");
        IXMLDOMNodePtr boxes = CVHPXmlReader::Child(item, L"Image_Boxes_Sequence");
        // Each lookup runs only if the one before it succeeded, so a null at the end stands for
        // any of the three being absent.
        IXMLDOMNodePtr filters = boxes ? CVHPXmlReader::Child(item, L"Filter_Operations_Sequence") : IXMLDOMNodePtr();
        IXMLDOMNodePtr sortings = filters ? CVHPXmlReader::Child(item, L"Sorting_Operation_Sequence") : IXMLDOMNodePtr();
        // This ends the reading of all sets, not just of this one. The current set stays in the
        // map with its five numbers and defaults for the rest, and the sets before it stay
        // complete.
        if (!sortings)
            return 0;
        // The lambdas bind the shared reader, so a fault in a nested entry still reaches ReadXML.
        // The sorting entries below need no reader, since text and keywords come from static
        // calls.
        ReadEntries(reader, boxes, set.ImageBoxes, [&reader](const IXMLDOMNodePtr& entry) { return ReadImageBox(reader, entry); });
        ReadEntries(reader, filters, set.FilterOperations, [&reader](const IXMLDOMNodePtr& entry) { return ReadFilter(reader, entry); });
        ReadEntries(reader, sortings, set.SortingOperations, [](const IXMLDOMNodePtr& entry) {
            _HPSORTINGOPERATION sorting;
            sorting.Category = CVHPXmlReader::Text(entry, L"Sort_By_Category");
            ReadWord(entry, L"Sorting_Direction", kDirections, sorting.Direction);
            return sorting;
        });
        set.BlendingType = CVHPXmlReader::Text(item, L"Blending_Operation_Type");
        set.ReformattingType = CVHPXmlReader::Text(item, L"Reformatting_Operation_Type");
        set.ReformattingThickness = reader.Number(item, L"Reformatting_Thickness");
        set.ReformattingInterval = reader.Number(item, L"Reformatting_Interval");
        set.ReformattingViewDirection = CVHPXmlReader::Text(item, L"Reformatting_Operation_Initial_View_Direction");
        set.RenderingType = CVHPXmlReader::Text(item, L"ThreeD_Rendering_Type");
        set.PatientOrientation = CVHPXmlReader::Text(item, L"Display_Set_Patient_Orientation");
        set.VOIType = CVHPXmlReader::Text(item, L"VOI_Type");
        set.PseudoColorType = CVHPXmlReader::Text(item, L"Pseudo-color_Type");
        // The five flags keep the record's default when the word is missing or unknown; that isn't
        // reported as a fault.
        ReadWord(item, L"Show_Grayscale_Inverted", kFlagWords, set.ShowGrayscaleInverted);
        ReadWord(item, L"Show_Image_True_Size_Flag", kFlagWords, set.ShowImageTrueSize);
        ReadWord(item, L"Show_Grayscalephic_Annotation_Flag", kFlagWords, set.ShowGraphicAnnotation);
        ReadWord(item, L"Show_Patient_Demographics_Flag", kFlagWords, set.ShowPatientDemographics);
        ReadWord(item, L"Show_Acq_Techniques_Flag", kFlagWords, set.ShowAcqTechniques);
        set.PresentationGroupDescription = CVHPXmlReader::Text(item, L"Display_Set_Presentation_Group_Description");
        set.PresetLayout = CVHPXmlReader::Text(item, L"Display_Set_PresetLayout");
        // Never left empty: a set without a stored property gets the XML of an empty element.
        set.FUProperty = ReadFUProperty(item);
    }
    return 1;
}

bool CVHPDisplayModule::ReadTail(CVHPXmlReader& reader, const IXMLDOMNodePtr& module)
{
    using namespace vhpdisplaymodulexml;
    // A missing or unknown word keeps the value the module had before the read, since this is a
    // member and not a fresh record.
    ReadWord(module, L"Partial_Data_Display_Handling", kPartialData, m_nPartialData);
    IXMLDOMNodePtr scrolling = CVHPXmlReader::Child(module, L"Synchronized_Scrolling_Sequence");
    // Leaving here also skips the navigation indicators. The partial-data setting has been taken
    // over by then and stays.
    if (!scrolling)
        return false;
    ReadEntries(reader, scrolling, m_scrolling, [&reader](const IXMLDOMNodePtr& item) {
        // The pair starts as zeros, so both numbers are defined whatever NumberPair does with the
        // text. Like the writer, this side applies no shift by one: "0\2" stands for sets 0 and 2.
        int pair[2] = {0, 0};
        reader.NumberPair(CVHPXmlReader::Text(item, L"Display_Set_Scrolling_Group"), pair);
        return _HPSYNCHRONIZEDSCROLLING{pair[0], pair[1]};
    });
    IXMLDOMNodePtr indicators = CVHPXmlReader::Child(module, L"Navigation_Indicator_Sequence");
    if (!indicators)
        return false;
    // An indicator holds a list of its own, so ReadEntries is used again inside its own callback,
    // each time with a separate map and separate keys.
    ReadEntries(reader, indicators, m_indicators, [&reader](const IXMLDOMNodePtr& item) {
        _HPNAVIGATIONINDICATOR indicator;
        indicator.NavigationDisplaySet = reader.NumberMinusOne(item, L"Navigation_Display_Set");
        IXMLDOMNodePtr references = CVHPXmlReader::Child(item, L"Reference_Display_Sets");
        ReadEntries(reader, references, indicator.ReferenceDisplaySets, [&reader](const IXMLDOMNodePtr& entry) {
            // The number is taken from the entry's attribute, where WriteTail put it, and isn't
            // lowered by one. The navigation display set above is lowered, so the two must not be
            // read the same way.
            return reader.Number(GetAttributeText(entry, L"Reference_Display_Sets"));
        });
        return indicator;
    });
    // True says only that both sequences were present. Values that had to be mended are known to
    // the reader, and ReadXML adds that to its answer.
    return true;
}
