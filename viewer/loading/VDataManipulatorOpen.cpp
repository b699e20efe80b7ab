// The data manipulator's handling of the open messages: parent and related studies, exams
// added to the open ones, and the report of closed exams. It comes with its own work; until
// then each call is noted and answers 0.
#include "viewer/loading/VDataManipulator.h"

#include "api/framework/StandInJournal.h"

int CVDataManipulator::OpenParentAndRelatedStudies(void*)
{
    NoteStandInCall("CVDataManipulator::OpenParentAndRelatedStudies");
    return 0;
}

int CVDataManipulator::OpenStudiesFromResponse(void*, int batchStart)
{
    NoteStandInCall("CVDataManipulator::OpenStudiesFromResponse " + std::to_string(batchStart));
    return 0;
}

int CVDataManipulator::OpenListedRelatedExams(void*)
{
    NoteStandInCall("CVDataManipulator::OpenListedRelatedExams");
    return 0;
}

int CVDataManipulator::ListOpenedAndRelatedStudies(IXMLDOMNodePtr document, CString)
{
    NoteStandInCall(document ? "CVDataManipulator::ListOpenedAndRelatedStudies"
                             : "CVDataManipulator::ListOpenedAndRelatedStudies -");
    return 0;
}

int CVDataManipulator::ReportExamClose(IXMLDOMNodePtr)
{
    NoteStandInCall("CVDataManipulator::ReportExamClose");
    return 0;
}
