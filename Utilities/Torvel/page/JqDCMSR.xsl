<?xml version="1.0" encoding="utf-8"?>
<!-- The report's own XML form, from the DICOM object as XML (root DICOM, one Element per
     attribute with its Value children): the patient, study and document texts, and the
     content tree with each item's concept and value. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="xml" encoding="utf-8" indent="no"/>

  <!-- The first value of the attribute with the tag under the context. -->
  <xsl:template name="value">
    <xsl:param name="tag"/>
    <xsl:param name="from" select="."/>
    <xsl:value-of select="$from/Element[@tag=$tag]/Value[1]"/>
  </xsl:template>

  <!-- The code meaning of the first item of a code sequence. -->
  <xsl:template name="meaning">
    <xsl:param name="tag"/>
    <xsl:value-of select="Element[@tag=$tag]/Value[1]/Element[@tag='#x00080104']/Value[1]"/>
  </xsl:template>

  <xsl:template match="/DICOM">
    <SR>
      <Patient>
        <xsl:attribute name="N"><xsl:call-template name="value"><xsl:with-param name="tag" select="'#x00100010'"/></xsl:call-template></xsl:attribute>
        <xsl:attribute name="I"><xsl:call-template name="value"><xsl:with-param name="tag" select="'#x00100020'"/></xsl:call-template></xsl:attribute>
        <xsl:attribute name="S"><xsl:call-template name="value"><xsl:with-param name="tag" select="'#x00100040'"/></xsl:call-template></xsl:attribute>
        <xsl:attribute name="B"><xsl:call-template name="value"><xsl:with-param name="tag" select="'#x00100030'"/></xsl:call-template></xsl:attribute>
      </Patient>
      <Study>
        <xsl:attribute name="Date"><xsl:call-template name="value"><xsl:with-param name="tag" select="'#x00080020'"/></xsl:call-template></xsl:attribute>
        <xsl:attribute name="Time"><xsl:call-template name="value"><xsl:with-param name="tag" select="'#x00080030'"/></xsl:call-template></xsl:attribute>
        <xsl:attribute name="Accession"><xsl:call-template name="value"><xsl:with-param name="tag" select="'#x00080050'"/></xsl:call-template></xsl:attribute>
        <xsl:attribute name="Description"><xsl:call-template name="value"><xsl:with-param name="tag" select="'#x00081030'"/></xsl:call-template></xsl:attribute>
        <xsl:attribute name="Physician"><xsl:call-template name="value"><xsl:with-param name="tag" select="'#x00080090'"/></xsl:call-template></xsl:attribute>
      </Study>
      <Document>
        <xsl:attribute name="Title"><xsl:call-template name="meaning"><xsl:with-param name="tag" select="'#x0040A043'"/></xsl:call-template></xsl:attribute>
        <xsl:attribute name="Completion"><xsl:call-template name="value"><xsl:with-param name="tag" select="'#x0040A491'"/></xsl:call-template></xsl:attribute>
        <xsl:attribute name="Verification"><xsl:call-template name="value"><xsl:with-param name="tag" select="'#x0040A493'"/></xsl:call-template></xsl:attribute>
        <xsl:attribute name="Date"><xsl:call-template name="value"><xsl:with-param name="tag" select="'#x00080023'"/></xsl:call-template></xsl:attribute>
        <xsl:attribute name="Time"><xsl:call-template name="value"><xsl:with-param name="tag" select="'#x00080033'"/></xsl:call-template></xsl:attribute>
        <xsl:attribute name="Institution"><xsl:call-template name="value"><xsl:with-param name="tag" select="'#x00080080'"/></xsl:call-template></xsl:attribute>
      </Document>
      <Content>
        <xsl:apply-templates select="Element[@tag='#x0040A730']/Value"/>
      </Content>
    </SR>
  </xsl:template>

  <!-- One content item and the items it holds. -->
  <xsl:template match="Value">
    <xsl:variable name="type" select="Element[@tag='#x0040A040']/Value[1]"/>
    <Item Type="{$type}" Relationship="{Element[@tag='#x0040A010']/Value[1]}">
      <xsl:attribute name="Concept"><xsl:call-template name="meaning"><xsl:with-param name="tag" select="'#x0040A043'"/></xsl:call-template></xsl:attribute>
      <xsl:choose>
        <xsl:when test="$type='TEXT'"><Text><xsl:value-of select="Element[@tag='#x0040A160']/Value[1]"/></Text></xsl:when>
        <xsl:when test="$type='CODE'"><Text><xsl:call-template name="meaning"><xsl:with-param name="tag" select="'#x0040A168'"/></xsl:call-template></Text></xsl:when>
        <xsl:when test="$type='NUM'">
          <xsl:variable name="num" select="Element[@tag='#x0040A300']/Value[1]"/>
          <Text><xsl:value-of select="$num/Element[@tag='#x0040A30A']/Value[1]"/>
            <xsl:if test="$num/Element[@tag='#x004008EA']"><xsl:text> </xsl:text><xsl:value-of select="$num/Element[@tag='#x004008EA']/Value[1]/Element[@tag='#x00080100']/Value[1]"/></xsl:if>
          </Text>
        </xsl:when>
        <xsl:when test="$type='DATETIME'"><Text><xsl:value-of select="Element[@tag='#x0040A120']/Value[1]"/></Text></xsl:when>
        <xsl:when test="$type='DATE'"><Text><xsl:value-of select="Element[@tag='#x0040A121']/Value[1]"/></Text></xsl:when>
        <xsl:when test="$type='TIME'"><Text><xsl:value-of select="Element[@tag='#x0040A122']/Value[1]"/></Text></xsl:when>
        <xsl:when test="$type='PNAME'"><Text><xsl:value-of select="Element[@tag='#x0040A123']/Value[1]"/></Text></xsl:when>
        <xsl:when test="$type='UIDREF'"><Text><xsl:value-of select="Element[@tag='#x0040A124']/Value[1]"/></Text></xsl:when>
      </xsl:choose>
      <xsl:apply-templates select="Element[@tag='#x0040A730']/Value"/>
    </Item>
  </xsl:template>
</xsl:stylesheet>
