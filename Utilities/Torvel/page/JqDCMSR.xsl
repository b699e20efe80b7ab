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
        <!-- A report without items would show its header alone: the page says why. -->
        <xsl:if test="not(Element[@tag='#x0040A730']/Value)">
          <Item Type="" Relationship="" Concept="">
            <xsl:choose>
              <xsl:when test="Element[@tag='#x0040A730']"><Notice>The report holds no content items: its content sequence is empty.</Notice></xsl:when>
              <xsl:otherwise><Notice>The report holds no content items: it has no content sequence.</Notice></xsl:otherwise>
            </xsl:choose>
          </Item>
        </xsl:if>
      </Content>
    </SR>
  </xsl:template>

  <!-- One content item and the items it holds. Every value is given whole as text, or, where
       it cannot be shown, as a notice that says what is missing. The whitespace the texts
       need is written through expressions: the DOM that loads this sheet drops text nodes
       of whitespace alone. -->
  <xsl:template match="Value">
    <xsl:variable name="type" select="Element[@tag='#x0040A040']/Value[1]"/>
    <Item Type="{$type}" Relationship="{Element[@tag='#x0040A010']/Value[1]}">
      <xsl:attribute name="Concept"><xsl:call-template name="meaning"><xsl:with-param name="tag" select="'#x0040A043'"/></xsl:call-template></xsl:attribute>
      <xsl:choose>
        <xsl:when test="$type='CONTAINER'"/>
        <xsl:when test="$type='TEXT'"><xsl:call-template name="text-or-notice"><xsl:with-param name="value" select="Element[@tag='#x0040A160']/Value[1]"/></xsl:call-template></xsl:when>
        <xsl:when test="$type='CODE'"><xsl:call-template name="code"><xsl:with-param name="item" select="Element[@tag='#x0040A168']/Value[1]"/></xsl:call-template></xsl:when>
        <xsl:when test="$type='NUM'"><xsl:call-template name="num"/></xsl:when>
        <xsl:when test="$type='DATETIME'"><xsl:call-template name="text-or-notice"><xsl:with-param name="value" select="Element[@tag='#x0040A120']/Value[1]"/><xsl:with-param name="form" select="'datetime'"/></xsl:call-template></xsl:when>
        <xsl:when test="$type='DATE'"><xsl:call-template name="text-or-notice"><xsl:with-param name="value" select="Element[@tag='#x0040A121']/Value[1]"/><xsl:with-param name="form" select="'date'"/></xsl:call-template></xsl:when>
        <xsl:when test="$type='TIME'"><xsl:call-template name="text-or-notice"><xsl:with-param name="value" select="Element[@tag='#x0040A122']/Value[1]"/><xsl:with-param name="form" select="'time'"/></xsl:call-template></xsl:when>
        <xsl:when test="$type='PNAME'"><xsl:call-template name="text-or-notice"><xsl:with-param name="value" select="Element[@tag='#x0040A123']/Value[1]"/><xsl:with-param name="form" select="'name'"/></xsl:call-template></xsl:when>
        <xsl:when test="$type='UIDREF'"><xsl:call-template name="text-or-notice"><xsl:with-param name="value" select="Element[@tag='#x0040A124']/Value[1]"/></xsl:call-template></xsl:when>
        <xsl:when test="$type='IMAGE' or $type='COMPOSITE' or $type='WAVEFORM'"><xsl:call-template name="reference"><xsl:with-param name="type" select="$type"/></xsl:call-template></xsl:when>
        <xsl:when test="$type='SCOORD' or $type='SCOORD3D' or $type='TCOORD'"><xsl:call-template name="coordinates"/></xsl:when>
        <xsl:when test="string($type) = '' and Element[@tag='#x0040DB73']"><xsl:call-template name="by-reference"/></xsl:when>
        <xsl:otherwise><Notice><xsl:value-of select="concat('The value type &quot;', $type, '&quot; cannot be shown.')"/></Notice></xsl:otherwise>
      </xsl:choose>
      <xsl:apply-templates select="Element[@tag='#x0040A730']/Value"/>
    </Item>
  </xsl:template>

  <!-- The value with the form the page shows it in (date, time, datetime, name or none); a
       notice when the item holds none. -->
  <xsl:template name="text-or-notice">
    <xsl:param name="value"/>
    <xsl:param name="form" select="''"/>
    <xsl:choose>
      <xsl:when test="string($value) = ''"><Notice>empty (the item holds no value)</Notice></xsl:when>
      <xsl:otherwise><Text Form="{$form}"><xsl:value-of select="$value"/></Text></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- An item that stands for another item of the report by its place in the tree (its
       referenced content item identifier, as 1.2.3) holds no value of its own. -->
  <xsl:template name="by-reference">
    <Text><xsl:value-of select="'The content item '"/><xsl:for-each select="Element[@tag='#x0040DB73']/Value"><xsl:if test="position() &gt; 1"><xsl:value-of select="'.'"/></xsl:if><xsl:value-of select="."/></xsl:for-each><xsl:value-of select="' of this report, by reference'"/></Text>
  </xsl:template>

  <!-- "meaning (value, scheme)"; the parts that are there. -->
  <xsl:template name="code">
    <xsl:param name="item"/>
    <xsl:variable name="meaning" select="string($item/Element[@tag='#x00080104']/Value[1])"/>
    <xsl:variable name="value" select="string($item/Element[@tag='#x00080100']/Value[1])"/>
    <xsl:variable name="scheme" select="string($item/Element[@tag='#x00080102']/Value[1])"/>
    <xsl:choose>
      <xsl:when test="$meaning = '' and $value = ''"><Notice>empty (the item holds no code)</Notice></xsl:when>
      <xsl:otherwise><Text><xsl:value-of select="$meaning"/><xsl:if test="$value != ''"><xsl:value-of select="concat(' (', $value)"/><xsl:if test="$scheme != ''"><xsl:value-of select="concat(', ', $scheme)"/></xsl:if>)</xsl:if></Text></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The number, a space and its unit's code value. -->
  <xsl:template name="num">
    <xsl:variable name="num" select="Element[@tag='#x0040A300']/Value[1]"/>
    <xsl:variable name="value" select="string($num/Element[@tag='#x0040A30A']/Value[1])"/>
    <xsl:choose>
      <xsl:when test="$value = ''"><Notice>empty (no measured value)</Notice></xsl:when>
      <xsl:otherwise><Text><xsl:value-of select="$value"/><xsl:variable name="unit" select="string($num/Element[@tag='#x004008EA']/Value[1]/Element[@tag='#x00080100']/Value[1])"/><xsl:if test="$unit != ''"><xsl:value-of select="concat(' ', $unit)"/></xsl:if></Text></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The referenced object: what it is, its class and instance UIDs and the frames named. -->
  <xsl:template name="reference">
    <xsl:param name="type"/>
    <xsl:variable name="ref" select="Element[@tag='#x00081199']/Value[1]"/>
    <xsl:variable name="class" select="string($ref/Element[@tag='#x00081150']/Value[1])"/>
    <xsl:variable name="instance" select="string($ref/Element[@tag='#x00081155']/Value[1])"/>
    <xsl:choose>
      <xsl:when test="$class = '' and $instance = ''"><Notice>empty (no referenced object)</Notice></xsl:when>
      <xsl:otherwise>
        <Text>
          <xsl:call-template name="class-name"><xsl:with-param name="uid" select="$class"/><xsl:with-param name="type" select="$type"/></xsl:call-template>
          <xsl:value-of select="concat(' (SOP class ', $class, ', instance ', $instance)"/>
          <xsl:for-each select="$ref/Element[@tag='#x00081160']"><xsl:value-of select="', frames '"/><xsl:for-each select="Value"><xsl:if test="position() &gt; 1"><xsl:value-of select="', '"/></xsl:if><xsl:value-of select="."/></xsl:for-each></xsl:for-each>
          <xsl:for-each select="$ref/Element[@tag='#x0040A0B0']"><xsl:value-of select="', channels '"/><xsl:for-each select="Value"><xsl:if test="position() &gt; 1"><xsl:value-of select="', '"/></xsl:if><xsl:value-of select="."/></xsl:for-each></xsl:for-each>
          <xsl:value-of select="')'"/>
        </Text>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- Names of the common storage classes; others are named by their value type. -->
  <xsl:template name="class-name">
    <xsl:param name="uid"/>
    <xsl:param name="type"/>
    <xsl:choose>
      <xsl:when test="$uid = '1.2.840.10008.5.1.4.1.1.1'">CR image</xsl:when>
      <xsl:when test="$uid = '1.2.840.10008.5.1.4.1.1.1.1' or $uid = '1.2.840.10008.5.1.4.1.1.1.1.1'">DX image</xsl:when>
      <xsl:when test="$uid = '1.2.840.10008.5.1.4.1.1.1.2' or $uid = '1.2.840.10008.5.1.4.1.1.1.2.1'">MG image</xsl:when>
      <xsl:when test="$uid = '1.2.840.10008.5.1.4.1.1.2'">CT image</xsl:when>
      <xsl:when test="$uid = '1.2.840.10008.5.1.4.1.1.2.1'">Enhanced CT image</xsl:when>
      <xsl:when test="$uid = '1.2.840.10008.5.1.4.1.1.3.1'">US multi-frame image</xsl:when>
      <xsl:when test="$uid = '1.2.840.10008.5.1.4.1.1.4'">MR image</xsl:when>
      <xsl:when test="$uid = '1.2.840.10008.5.1.4.1.1.4.1'">Enhanced MR image</xsl:when>
      <xsl:when test="$uid = '1.2.840.10008.5.1.4.1.1.6.1'">US image</xsl:when>
      <xsl:when test="$uid = '1.2.840.10008.5.1.4.1.1.7'">SC image</xsl:when>
      <xsl:when test="$uid = '1.2.840.10008.5.1.4.1.1.12.1'">XA image</xsl:when>
      <xsl:when test="$uid = '1.2.840.10008.5.1.4.1.1.12.2'">RF image</xsl:when>
      <xsl:when test="$uid = '1.2.840.10008.5.1.4.1.1.20'">NM image</xsl:when>
      <xsl:when test="$uid = '1.2.840.10008.5.1.4.1.1.128'">PET image</xsl:when>
      <xsl:when test="$uid = '1.2.840.10008.5.1.4.1.1.9.1.1'">12-lead ECG</xsl:when>
      <xsl:when test="$type = 'IMAGE'">Image</xsl:when>
      <xsl:when test="$type = 'WAVEFORM'">Waveform</xsl:when>
      <xsl:otherwise>Object</xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- The graphic or temporal range type and its numbers. -->
  <xsl:template name="coordinates">
    <xsl:variable name="kind" select="string(Element[@tag='#x00700023' or @tag='#x0040A130']/Value[1])"/>
    <xsl:variable name="data" select="Element[@tag='#x00700022' or @tag='#x0040A132' or @tag='#x0040A138' or @tag='#x0040A13A']"/>
    <xsl:choose>
      <xsl:when test="$kind = '' or not($data/Value)"><Notice>empty (no coordinates)</Notice></xsl:when>
      <xsl:otherwise><Text><xsl:value-of select="$kind"/><xsl:for-each select="$data/Value"><xsl:value-of select="concat(' ', .)"/></xsl:for-each></Text></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

</xsl:stylesheet>
