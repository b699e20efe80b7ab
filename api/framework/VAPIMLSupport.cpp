#include "api/framework/VAPIMLSupport.h"

// The library's texts by id, added with the parts that show them. Ids without an entry
// answer the empty text.
CTextTable& CVAPIMLSupport::Texts()
{
    static CTextTable texts = {
        // The histogram of segmented objects, when nothing is to be counted.
        {1, L"There is no segmented object to show the histogram of."},
        // The border-layer removal, when protected objects are shown.
        {2, L"Protected objects are shown. They are left as they are. Remove the border layer from the other shown objects?"},
        {3, L"The images could not be loaded."},
        {4, L"No image to display."},
        {5, L"A preset with this title exists. Enter another title."},
        {11, L"The key image document could not be stored on the server."},
        // The windowing-preset sheet.
        {12, L"Cancel"},
        {13, L"Windowing Preset"},
        {14, L"Apply"},
        // The zoom configuration and its input.
        {15, L"Select an entry first."},
        {16, L"Delete the selected entry?"},
        {17, L"The description may have at most 25 characters."},
        {18, L"An entry with this description exists. Replace it?"},
        {19, L"Enter a description and a zoom value from 1 to 3000."},
        // The segmented objects of a volume.
        {23, L"More than one object is shown. Show only the object to duplicate."},
        // The modality and search-condition lists.
        {28, L"Modality"},
        {29, L"This modality is listed already."},
        {30, L"A modality name starts with a letter and holds only letters, digits, \"-\", \"_\" and \".\"."},
        // Captions of the tool groups on the toolbars; they key the group map, so each differs.
        {31, L"Common"},
        {32, L"Annotation"},
        {33, L"Segmentation"},
        {34, L"2D"},
        {35, L"Object"},
        {36, L"3D Object"},
        {37, L"VA"},
        {38, L"ICS"},
        {39, L"Other"},
        {40, L"Sculpt"},
        {41, L"MPR & Endoscopy"},
        {42, L"Colon"},
        {65, L"Rename Objects"},
        {72, L"Preset"},
        {79, L"Zoom Configuration"},
        {90, L"Level"},
        {91, L"Width"},
        {92, L"Edit Preset"},
        {93, L"None"},
        {96, L"Recording needs a single image in the cell. Change the layout to 1 x 1 and try again."},
        {115, L"A recording is running. The image can be captured when it has finished."},
        {117, L"No series matches this pane."},
        {118, L"The PDF document could not be opened."},
        {119, L"At most 10 modalities can be listed."},
        {121, L"At most 10 conditions can be listed."},
        {122, L"Enter a modality."},
        {123, L"This condition is listed already."},
        {124, L"Study Description"},
        // The analysis dialogs over an image: histogram, image filter and pseudo colour.
        {59, L"Histogram"},
        {60, L"Image Filter"},
        {75, L"Histogram setting"},
        {77, L"Palette"},
        {95, L"Pseudo Color"},
        // The cell-layout editor.
        {7, L"Keep the new layout?"},
        {8, L"Delete the selected layout?"},
        {9, L"This layout is listed already."},
        // The DICOM header dialog.
        {20, L"No further occurrence was found. The next search starts from the top."},
        {21, L"The text was not found."},
        {22, L"The file could not be read as a DICOM file."},
        {43, L"Open..."},
        {44, L"Search"},
        {45, L"View text"},
        {46, L"View tree"},
        {47, L"Expand all"},
        {48, L"File size:"},
        {49, L"Compression:"},
        {50, L"Image:"},
        {51, L"Comments:"},
        {52, L"File:"},
        {53, L"Close"},
        {81, L"DICOM header information"},
        {89, L"Collapse all"},
        // The save-option confirmation.
        {100, L"Windowing"},
        {101, L"Calibration"},
        {102, L"Ordinal"},
        {103, L"Annotation / Shutter"},
        {104, L"Rotation / Flip"},
        {105, L"Inverse"},
        {106, L"Always confirm before saving"},
        // The demographics edit dialog of backups and exports.
        {108, L"Patient ID"},
        {109, L"Patient Name"},
        {110, L"Birth Date"},
        {111, L"Sex"},
        {112, L"Apply"},
        {116, L"Access No."},
        {120, L"Institution"},
        // The demographic overlay editor.
        {54, L"DICOM Field Information"},
        {73, L"Demographic Info"},
        {94, L"Delete the field \"%s\" from this corner?"},
        {97, L"%.0f Whole number"},
        {98, L"%.1f One decimal place"},
        {99, L"%.2f Two decimal places"},
        // The key image document where no archive takes it.
        {125, L"No archive took the key images: they are kept on this computer with the study."},
    };
    return texts;
}
