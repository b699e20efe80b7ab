/*
 * Writes one synthetic 512 by 512 CT slice as a DICOM file, with a header about as full as a
 * scanner's: standard attributes, sequences and private groups. WriteCt is the entry point; it has
 * PutHeader fill the dataset, then adds the pixels and saves. The slice index alone tells the
 * files of a series apart: it sets the instance UID and number, the position, some private values
 * and the noise, while the study, series and frame of reference stay the same.
 */
#include "ScannerCt.h"

#include <dcmtk/dcmdata/dcdeftag.h>
#include <dcmtk/dcmdata/dcfilefo.h>
#include <dcmtk/dcmdata/dcitem.h>
#include <dcmtk/dcmdata/dcuid.h>

#include <cstdint>
#include <random>
#include <vector>

namespace scannerct {

namespace {

// Rows, Columns and the pixel buffer follow this, but the geometry in the header is written out
// for 512: 512 pixels of 0.742188 mm make the 380 mm reconstruction diameter, and the image
// position starts at half of it, -190. The disc of radius 230 needs more than 460 pixels a side.
constexpr int kSide = 512;
const char* const kStudy = "1.2.826.0.1.3680043.10.1437.21.1";
const char* const kSeries = "1.2.826.0.1.3680043.10.1437.21.2";
const char* const kFrame = "1.2.826.0.1.3680043.10.1437.21.3";
const char* const kCreator = "PELIDOR SCANNER";

// Takes the value representation from DCMTK's dictionary by the tag, so it suits standard
// attributes only; the private elements name theirs themselves.
bool Put(DcmItem& item, const DcmTagKey& tag, const std::string& value)
{
    return item.putAndInsertString(tag, value.c_str()).good();
}

void PutHeader(DcmDataset& d, int index)
{
    const std::string n = std::to_string(index + 1);
    // Slices lie 1.25 mm apart, as the thickness and spacing below say: index 0 is at -100, index
    // 4 at -95, index 80 at 0. The same text goes into the image position and the slice location,
    // so the two agree.
    const std::string z = std::to_string(-100.0 + index * 1.25);
    // A backslash separates the values of one attribute: the window centres 40 and 400 pair in
    // order with the widths 400 and 1500 and the names SOFT and LUNG. The order of the rows is
    // free, since the dataset keeps its elements sorted by tag.
    const std::pair<DcmTagKey, std::string> values[] = {
        {DCM_SpecificCharacterSet, "ISO_IR 100"}, {DCM_ImageType, "ORIGINAL\\PRIMARY\\AXIAL"},
        {DCM_SOPClassUID, UID_CTImageStorage}, {DCM_SOPInstanceUID, std::string(kSeries) + ".1." + n},
        {DCM_StudyDate, "20260314"}, {DCM_SeriesDate, "20260314"}, {DCM_AcquisitionDate, "20260314"},
        {DCM_ContentDate, "20260314"}, {DCM_StudyTime, "101500"}, {DCM_SeriesTime, "101812"},
        {DCM_AcquisitionTime, "101814.25"}, {DCM_ContentTime, "101815.5"}, {DCM_AccessionNumber, "A20260314017"},
        {DCM_Modality, "CT"}, {DCM_Manufacturer, "Pelidor Imaging"}, {DCM_InstitutionName, "General Hospital"},
        {DCM_InstitutionAddress, "1 Hospital Road"}, {DCM_ReferringPhysicianName, "Referrer^Rita^^Dr"},
        {DCM_StationName, "CT01"}, {DCM_StudyDescription, "CT CHEST ABDOMEN PELVIS"},
        {DCM_SeriesDescription, "Axial 1.25 mm soft tissue"}, {DCM_InstitutionalDepartmentName, "Radiology"},
        {DCM_PerformingPhysicianName, "Performer^Paul"}, {DCM_OperatorsName, "Operator^Olga"},
        {DCM_ManufacturerModelName, "Scanner 128"}, {DCM_PatientName, "Scanner^Sample^Middle^Ms^PhD"},
        {DCM_PatientID, "PID-000417"}, {DCM_IssuerOfPatientID, "GH"}, {DCM_PatientBirthDate, "19610203"},
        {DCM_PatientSex, "F"}, {DCM_PatientAge, "065Y"}, {DCM_PatientSize, "1.68"}, {DCM_PatientWeight, "71"},
        {DCM_BodyPartExamined, "CHEST"}, {DCM_ScanOptions, "HELICAL MODE"}, {DCM_SliceThickness, "1.25"},
        {DCM_KVP, "120"}, {DCM_SpacingBetweenSlices, "1.25"}, {DCM_DataCollectionDiameter, "500"},
        {DCM_DeviceSerialNumber, "SN12345"}, {DCM_SoftwareVersions, "4.2.1"}, {DCM_ProtocolName, "CAP routine"},
        {DCM_ReconstructionDiameter, "380"}, {DCM_DistanceSourceToDetector, "949.1"},
        {DCM_DistanceSourceToPatient, "541"}, {DCM_GantryDetectorTilt, "0"}, {DCM_TableHeight, "162.5"},
        {DCM_RotationDirection, "CW"}, {DCM_ExposureTime, "500"}, {DCM_XRayTubeCurrent, "245"},
        {DCM_Exposure, "122"}, {DCM_FilterType, "BODY FILTER"}, {DCM_GeneratorPower, "29400"},
        {DCM_FocalSpots, "1.2"}, {DCM_ConvolutionKernel, "STANDARD"}, {DCM_PatientPosition, "FFS"},
        {DCM_RevolutionTime, "0.5"}, {DCM_SingleCollimationWidth, "0.625"}, {DCM_TotalCollimationWidth, "40"},
        {DCM_TableSpeed, "78.75"}, {DCM_TableFeedPerRotation, "39.375"}, {DCM_SpiralPitchFactor, "0.984"},
        {DCM_StudyInstanceUID, kStudy}, {DCM_SeriesInstanceUID, kSeries}, {DCM_StudyID, "17"},
        {DCM_SeriesNumber, "3"}, {DCM_AcquisitionNumber, "1"}, {DCM_InstanceNumber, n},
        {DCM_ImagePositionPatient, "-190\\-190\\" + z}, {DCM_ImageOrientationPatient, "1\\0\\0\\0\\1\\0"},
        {DCM_FrameOfReferenceUID, kFrame}, {DCM_PositionReferenceIndicator, "SN"}, {DCM_SliceLocation, z},
        {DCM_ImageComments, "Made for the benchmark"}, {DCM_SamplesPerPixel, "1"},
        {DCM_PhotometricInterpretation, "MONOCHROME2"}, {DCM_Rows, std::to_string(kSide)},
        {DCM_Columns, std::to_string(kSide)}, {DCM_PixelSpacing, "0.742188\\0.742188"}, {DCM_BitsAllocated, "16"},
        {DCM_BitsStored, "12"}, {DCM_HighBit, "11"}, {DCM_PixelRepresentation, "0"},
        {DCM_WindowCenter, "40\\400"}, {DCM_WindowWidth, "400\\1500"}, {DCM_RescaleIntercept, "-1024"},
        {DCM_RescaleSlope, "1"}, {DCM_RescaleType, "HU"}, {DCM_WindowCenterWidthExplanation, "SOFT\\LUNG"},
        {DCM_LossyImageCompression, "00"}, {DCM_RequestedProcedureDescription, "CT CAP with contrast"},
        {DCM_PerformedProcedureStepStartDate, "20260314"}, {DCM_PerformedProcedureStepStartTime, "101500"},
        {DCM_PerformedProcedureStepID, "PPS17"}, {DCM_PerformedProcedureStepDescription, "CT CAP"},
    };
    for (const auto& [tag, value] : values)
        Put(d, tag, value);
    // Sequences as a scanner fills them: the scout the series was planned on, the procedure
    // and the contrast given, each item with its own attributes.
    for (int i = 0; i < 2; ++i) {
        DcmItem* item = nullptr;
        // Item number -2 appends a new item, so the second pass adds to the sequence instead of
        // filling the first item again. The .9. branch keeps these UIDs apart from the slices'
        // own, which use .1.
        if (d.findOrCreateSequenceItem(DCM_ReferencedImageSequence, item, -2).good() && item != nullptr) {
            Put(*item, DCM_ReferencedSOPClassUID, UID_CTImageStorage);
            Put(*item, DCM_ReferencedSOPInstanceUID, std::string(kSeries) + ".9." + std::to_string(i + 1));
        }
    }
    DcmItem* code = nullptr;
    if (d.findOrCreateSequenceItem(DCM_ProcedureCodeSequence, code, -2).good() && code != nullptr) {
        Put(*code, DCM_CodeValue, "CTCAP");
        Put(*code, DCM_CodingSchemeDesignator, "GH");
        Put(*code, DCM_CodeMeaning, "CT chest abdomen pelvis");
    }
    DcmItem* agent = nullptr;
    if (d.findOrCreateSequenceItem(DCM_ContrastBolusAgentSequence, agent, -2).good() && agent != nullptr) {
        Put(*agent, DCM_CodeValue, "C-B0322");
        Put(*agent, DCM_CodingSchemeDesignator, "SRT");
        Put(*agent, DCM_CodeMeaning, "Iohexol");
    }
    Put(d, DCM_ContrastBolusAgent, "OMNIPAQUE 350");
    Put(d, DCM_ContrastBolusVolume, "100");
    // Private groups of the scanner: a creator and thirty values each.
    for (const Uint16 group : {Uint16{0x0009}, Uint16{0x0019}, Uint16{0x0043}}) {
        // The creator at element 0x0010 reserves elements 0x1000 to 0x10FF of its group, so the
        // values must stay in that range; thirty of them end at 0x101D.
        d.putAndInsertString(DcmTag(group, 0x0010, EVR_LO), kCreator);
        for (Uint16 e = 0; e < 30; ++e) {
            const Uint16 element = static_cast<Uint16>(0x1000 + e);
            // The three representations take turns, ten values each. Only the decimal ones change
            // with the slice: e 3 in slice 4 gives 5.5.
            if (e % 3 == 0)
                d.putAndInsertString(DcmTag(group, element, EVR_DS), std::to_string(e * 0.5 + index).c_str());
            else if (e % 3 == 1)
                d.putAndInsertString(DcmTag(group, element, EVR_LO), ("private value " + std::to_string(e)).c_str());
            else
                d.putAndInsertString(DcmTag(group, element, EVR_SH), ("V" + std::to_string(e)).c_str());
        }
    }
}

} // namespace

bool WriteCt(const std::string& path, int index)
{
    DcmFileFormat file;
    DcmDataset& d = *file.getDataset();
    PutHeader(d, index);
    // A disc of tissue with noise in an air background.
    std::mt19937 noise(static_cast<unsigned>(index + 1));
    // Seeded by the index, so a slice gets the same noise each time it is made with the same
    // standard library, and neighbouring slices differ.
    std::normal_distribution<double> spread(0.0, 20.0);
    std::vector<Uint16> pixels(static_cast<size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const int dx = x - kSide / 2, dy = y - kSide / 2;
            // With the intercept of -1024 and slope 1, the background of 24 reads as -1000 HU,
            // air, and the disc's 1064 to 1263 as 40 to 239 HU before noise. The centre pixel of
            // slice 0 has 2560 % 200 = 160, so 1224, or 200 HU.
            const double base = dx * dx + dy * dy < 230 * 230 ? 1064.0 + (x * 7 + y * 3 + index) % 200 : 24.0;
            const double value = base + spread(noise);
            // Held to the 12 stored bits the header declares. Noise below -24 takes the background
            // under zero, and a negative double must not be cast to an unsigned type.
            pixels[static_cast<size_t>(y) * kSide + x] = static_cast<Uint16>(value < 0 ? 0 : value > 4095 ? 4095 : value);
        }
    d.putAndInsertUint16Array(DCM_PixelData, pixels.data(), static_cast<unsigned long>(pixels.size()));
    // The file's meta header takes its class and instance UIDs from the dataset, so PutHeader has
    // to come first. False when the file could not be written.
    return file.saveFile(path.c_str(), EXS_LittleEndianExplicit).good();
}

} // namespace scannerct
