// Codes of the fields a patient, order or study record of a report document answers by value
// (GetValue): the patient's from 101, the order's from 201, the study's from 301.
#pragma once

namespace vyxxmlfields {

// The patient.
constexpr unsigned int kPatientFieldID = 101;
// VyxXMLFile::GetValue asks the document, patient, order and study records in turn and stops at
// the first that answers. A code must therefore be unique over all the ranges and stay clear of 1
// to 7, which the document info uses.
constexpr unsigned int kPatientFieldName = 102;
constexpr unsigned int kPatientFieldBirthDate = 103;
constexpr unsigned int kPatientFieldGender = 104;
constexpr unsigned int kPatientFieldGenderCode = 105;
constexpr unsigned int kPatientFieldAge = 106;
// A unit has a code of its own, directly after its value: 106 and 107 for the age, 109 and 110 for
// the height, 111 and 112 for the weight.
constexpr unsigned int kPatientFieldAgeUnit = 107;
constexpr unsigned int kPatientFieldRace = 108;
constexpr unsigned int kPatientFieldHeight = 109;
constexpr unsigned int kPatientFieldHeightUnit = 110;
constexpr unsigned int kPatientFieldWeight = 111;
constexpr unsigned int kPatientFieldWeightUnit = 112;
constexpr unsigned int kPatientFieldBackupID = 113;

// The order.
constexpr unsigned int kOrderFieldID = 201;
constexpr unsigned int kOrderFieldDate = 202;
constexpr unsigned int kOrderFieldTime = 203;
// Separate from the study's department, 306: the order and the study each have their own code.
constexpr unsigned int kOrderFieldDepartment = 204;
constexpr unsigned int kOrderFieldRoomNumber = 205;
constexpr unsigned int kOrderFieldAuthorName = 206;
constexpr unsigned int kOrderFieldComment = 207;

// The study.
constexpr unsigned int kStudyFieldID = 301;
constexpr unsigned int kStudyFieldDate = 302;
constexpr unsigned int kStudyFieldTime = 303;
constexpr unsigned int kStudyFieldExamCode = 304;
constexpr unsigned int kStudyFieldDeptCode = 305;
constexpr unsigned int kStudyFieldDepartment = 306;
constexpr unsigned int kStudyFieldRoomCode = 307;
constexpr unsigned int kStudyFieldRoomNumber = 308;
constexpr unsigned int kStudyFieldAuthorName = 309;
// Codes 310 to 314 follow the field order of VyxXMLDeviceInfo: Vendor, Model, Modality, Code,
// SerialNo.
constexpr unsigned int kStudyFieldDeviceVendor = 310;
constexpr unsigned int kStudyFieldDeviceModel = 311;
constexpr unsigned int kStudyFieldDeviceModality = 312;
constexpr unsigned int kStudyFieldDeviceCode = 313;
constexpr unsigned int kStudyFieldDeviceSerialNo = 314;
// Keeps its number, so the codes after it do not shift.
constexpr unsigned int kStudyFieldReserved = 315; // answered empty
constexpr unsigned int kStudyFieldStatus = 316;
constexpr unsigned int kStudyFieldComment = 317;
constexpr unsigned int kStudyFieldStudyInstanceUID = 318;

} // namespace vyxxmlfields
