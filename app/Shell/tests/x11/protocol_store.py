"""A hanging protocol kept in a medium's protocol store ("HangingProtocol" beside the DICOMDIR):
the "hangprot" element of the listed fields with the protocol's XML under "hangprot_xml_clob"."""
import os
from xml.sax.saxutils import escape

BOX_ITEM = """<Item Index="{index}"><Image_Box_Number>{number}</Image_Box_Number><Combine_Index>0</Combine_Index>
<Display_Environment_Spatial_Position>{position}</Display_Environment_Spatial_Position><FUName>2D</FUName>
<Image_Box_Layout_Type/><Image_Box_Tile_Vertical_Dimesion>0</Image_Box_Tile_Vertical_Dimesion>
<Image_Box_Tile_Horizontal_Dimesion>0</Image_Box_Tile_Horizontal_Dimesion><Image_Box_Scroll_Direction>0</Image_Box_Scroll_Direction>
<Image_Box_Small_Scroll_Type>IMAGE</Image_Box_Small_Scroll_Type><Image_Box_Large_Scroll_Amount>0</Image_Box_Large_Scroll_Amount>
<Image_Box_Large_Scroll_Type>IMAGE</Image_Box_Large_Scroll_Type><Image_Box_Large_Scroll_Amount>0</Image_Box_Large_Scroll_Amount>
<Image_Box_Overlap_Priority>0</Image_Box_Overlap_Priority><Preferred_Playback_Sequencing>Looping</Preferred_Playback_Sequencing>
<Recommended_Display_Frame_Rate>0</Recommended_Display_Frame_Rate><Cine_Relative_To_RealTime>0</Cine_Relative_To_RealTime></Item>"""

DISPLAY_SET = """<Item Index="{index}"><Display_Set_Number>{number}</Display_Set_Number>
<Display_Set_Presentation_Group>1</Display_Set_Presentation_Group><Image_Set_Number>{number}</Image_Set_Number>
<Virtual_Monitor_Number>{number}</Virtual_Monitor_Number><Combine_Count>0</Combine_Count>
<Image_Boxes_Sequence>{box}</Image_Boxes_Sequence><Filter_Operations_Sequence/><Sorting_Operation_Sequence/>
<Blending_Operation_Type/><Reformatting_Operation_Type/><Reformatting_Thickness>0</Reformatting_Thickness>
<Reformatting_Interval>0</Reformatting_Interval><Reformatting_Operation_Initial_View_Direction/><ThreeD_Rendering_Type/>
<Display_Set_Patient_Orientation/><VOI_Type/><Pseudo-color_Type/><Show_Grayscale_Inverted>NO</Show_Grayscale_Inverted>
<Show_Image_True_Size_Flag>NO</Show_Image_True_Size_Flag><Show_Grayscalephic_Annotation_Flag>YES</Show_Grayscalephic_Annotation_Flag>
<Show_Patient_Demographics_Flag>YES</Show_Patient_Demographics_Flag><Show_Acq_Techniques_Flag>YES</Show_Acq_Techniques_Flag>
<Display_Set_Presentation_Group_Description/><Display_Set_PresetLayout/><FU_Property/></Item>"""


# An image set of the current study ("0\\0": no prior) whose series has that number.
IMAGE_SET = """<Item Index="{index}"><Image_Set_DedicateSOLName/><Image_Set_CombineSeries>0</Image_Set_CombineSeries>
<IMG_LAT/><SRS_MOD/><Image_Set_Selector_Sequence><Item Index="2"><Image_Set_Selector_Usage_Flag>MATCH</Image_Set_Selector_Usage_Flag>
<Selector_Attribute/><Selector_Attribute_VR/><Selector_Attribute_Value>{series}</Selector_Attribute_Value>
<Selector_Value_Number>0</Selector_Value_Number></Item></Image_Set_Selector_Sequence><Time_Based_Image_Sets_Sequence>
<Item Index="0"><Image_Set_Number>{number}</Image_Set_Number><Image_Set_Selector_Category>ABSTRACT_PRIOR</Image_Set_Selector_Category>
<Relative_Time>S:0\\:1</Relative_Time><Relative_Time_Units/><Abstract_Prior_Value>0\\0</Abstract_Prior_Value>
<Abstract_Prior_Code_Sequence/><Image_Set_Label/></Item></Time_Based_Image_Sets_Sequence></Item>"""


def position(left, top, right, bottom):
    """Per cent of the display, written with the origin at the lower left."""
    return "({:.2f},{:.2f}),({:.2f},{:.2f})".format(left / 100, (100 - top) / 100, right / 100, (100 - bottom) / 100)


def protocol_xml(name, boxes, series):
    """One screen; one virtual monitor per box (left, top, right, bottom in per cent), each with
    one display set of one image box and the image set of the series numbered as `series` gives;
    no condition beyond the modality of its listing."""
    image_sets = "".join(IMAGE_SET.format(index=i, number=i + 1, series=n) for i, n in enumerate(series))
    sets = "".join(DISPLAY_SET.format(index=i, number=i + 1,
                                      box=BOX_ITEM.format(index=0, number=1, position=position(*box)))
                   for i, box in enumerate(boxes))
    return f"""<Hanging_Protocol UID="-1" UpdateDate=""><Definitioninition_Module_Attribute>
<Hanging_Protocol_Name>{escape(name)}</Hanging_Protocol_Name><Hanging_Protocol_Description/><Study_Description/>
<Request_Name/><S_Alias/><Hanging_Protocol_Level>SITE</Hanging_Protocol_Level><Hanging_Protocol_Creator/>
<Hanging_Protocol_Dedicated_Function_Name/><Dedicate_Name/><Dedicate_Description/><Crosslink>0</Crosslink>
<Automatic_Loading>0</Automatic_Loading><SKIP_HP>0</SKIP_HP><Related_Exam_Condition use="0"><Study_Description/><Request_Name/>
<S_Alias/></Related_Exam_Condition><Hanging_Protocol_Definition_Sequence/><Number_Of_Priors_Referenced>0</Number_Of_Priors_Referenced>
<Image_Sets_Sequence>{image_sets}</Image_Sets_Sequence><Hanging_Protocol_User_Identification_Code_Sequence/><Hanging_Protocol_User_Group_Name/><Source_HP_Sequence/>
<Hanging_Protocol_Priority>1</Hanging_Protocol_Priority><Hanging_Protocol_Auto_Loading>0</Hanging_Protocol_Auto_Loading>
</Definitioninition_Module_Attribute>
<Environment_Module_Attributes><Number_Of_Screens>1</Number_Of_Screens><Screen_Layout>1</Screen_Layout>
<Nominal_Screen_Definition_Sequence><Item Index="0"><Number_Of_Vertical_Pixels>1024</Number_Of_Vertical_Pixels>
<Number_Of_Horizontal_Pixels>1280</Number_Of_Horizontal_Pixels><Display_Environment_Spatial_Position>{position(0, 0, 100, 100)}</Display_Environment_Spatial_Position>
<Screen_Minimum_Grayscale_Bit_Depth>8</Screen_Minimum_Grayscale_Bit_Depth><Screen_Minimum_Col_Bit_Depth>24</Screen_Minimum_Col_Bit_Depth>
<Application_Maximum_Repaint_Time>0</Application_Maximum_Repaint_Time><Virtual_Monitor_Layout>1 X {len(boxes)}</Virtual_Monitor_Layout><Use_Mammo>0</Use_Mammo></Item>
</Nominal_Screen_Definition_Sequence></Environment_Module_Attributes>
<Display_Module_Attributes><Display_Sets_Sequence>{sets}</Display_Sets_Sequence>
<Partial_Data_Display_Handling>MAINTAIN_LAYOUT</Partial_Data_Display_Handling><Synchronized_Scrolling_Sequence/>
<Navigation_Indicator_Sequence/></Display_Module_Attributes>
</Hanging_Protocol>"""


def store_protocol(medium, key, name, modality, boxes, series, updated, user_type="SITE", group=1):
    folder = os.path.join(medium, "HangingProtocol")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, f"{name}({key}).xml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"""<?xml version="1.0" encoding="utf-8"?>
<hangprot><user_type>{user_type}</user_type><hangprot_key>{key}</hangprot_key><grop_key>{group}</grop_key>
<modality_code>{modality}</modality_code><bodyparts/><hangprot_name>{escape(name)}({key})</hangprot_name>
<hangprot_desc/><study_desc/><request_name/><monitor_count>1</monitor_count><priority>1</priority>
<update_dttm>{updated}</update_dttm><hangprot_xml_clob>{protocol_xml(name, boxes, series)}</hangprot_xml_clob></hangprot>
""")
    return path


def screen_item(index, left, right):
    return f"""<Item Index="{index}"><Number_Of_Vertical_Pixels>1024</Number_Of_Vertical_Pixels>
<Number_Of_Horizontal_Pixels>1280</Number_Of_Horizontal_Pixels><Display_Environment_Spatial_Position>{position(left, 0, right, 100)}</Display_Environment_Spatial_Position>
<Screen_Minimum_Grayscale_Bit_Depth>8</Screen_Minimum_Grayscale_Bit_Depth><Screen_Minimum_Col_Bit_Depth>24</Screen_Minimum_Col_Bit_Depth>
<Application_Maximum_Repaint_Time>0</Application_Maximum_Repaint_Time><Virtual_Monitor_Layout>1 X 1</Virtual_Monitor_Layout><Use_Mammo>0</Use_Mammo></Item>"""


def store_two_screen_protocol(medium, key, name, modality, monitors, updated):
    """A protocol of two screens side by side, each half of the display; monitors gives, for each
    screen, its image boxes as (left, top, right, bottom, unit) in per cent of the whole display.
    Each screen has one display set of its boxes, on the image set of the series of its number."""
    image_sets = "".join(IMAGE_SET.format(index=i, number=i + 1, series=i + 1) for i in range(len(monitors)))
    sets = ""
    for i, boxes in enumerate(monitors):
        items = "".join(BOX_ITEM.format(index=j, number=j + 1, position=position(*box[:4]))
                        .replace("<FUName>2D</FUName>", f"<FUName>{box[4]}</FUName>") for j, box in enumerate(boxes))
        sets += DISPLAY_SET.format(index=i, number=i + 1, box=items)
    one = protocol_xml(name, [(0, 0, 100, 100)], (1,))
    start, end = one.index("<Image_Sets_Sequence>"), one.index("</Image_Sets_Sequence>")
    xml = one[:start] + "<Image_Sets_Sequence>" + image_sets + one[end:]
    start, end = xml.index("<Environment_Module_Attributes>"), xml.index("</Environment_Module_Attributes>")
    xml = (xml[:start] + "<Environment_Module_Attributes><Number_Of_Screens>2</Number_Of_Screens><Screen_Layout>11</Screen_Layout>"
           "<Nominal_Screen_Definition_Sequence>" + screen_item(0, 0, 50) + screen_item(1, 50, 100) +
           "</Nominal_Screen_Definition_Sequence>" + xml[end:])
    start, end = xml.index("<Display_Sets_Sequence>"), xml.index("</Display_Sets_Sequence>")
    xml = xml[:start] + "<Display_Sets_Sequence>" + sets + xml[end:]
    folder = os.path.join(medium, "HangingProtocol")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, f"{name}({key}).xml")
    with open(path, "w", encoding="utf-8") as f:
        f.write(f"""<?xml version="1.0" encoding="utf-8"?>
<hangprot><user_type>SITE</user_type><hangprot_key>{key}</hangprot_key><grop_key>1</grop_key>
<modality_code>{modality}</modality_code><bodyparts/><hangprot_name>{escape(name)}({key})</hangprot_name>
<hangprot_desc/><study_desc/><request_name/><monitor_count>2</monitor_count><priority>1</priority>
<update_dttm>{updated}</update_dttm><hangprot_xml_clob>{xml}</hangprot_xml_clob></hangprot>
""")
    return path
