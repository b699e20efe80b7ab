<?xml version="1.0" encoding="utf-8"?>
<!-- The page's HTML from the report's own XML form (root SR). Texts go in as text, never as
     markup, and every character outside ASCII as a character reference. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="us-ascii" indent="no"/>

  <xsl:template match="/SR">
    <table width="100%" cellspacing="0" cellpadding="4" bgcolor="#1F4E8C">
      <tr><td><img src="Company.jpg" alt="Tessarin"/></td>
          <td align="right"><font color="#FFFFFF" size="+1"><b><xsl:value-of select="Document/@Title"/></b></font></td></tr>
    </table>
    <table cellspacing="0" cellpadding="3">
      <tr><td><b>Patient</b></td><td><xsl:call-template name="person"><xsl:with-param name="pn" select="string(Patient/@N)"/></xsl:call-template></td>
          <td><b>Patient ID</b></td><td><xsl:value-of select="Patient/@I"/></td></tr>
      <tr><td><b>Sex</b></td><td><xsl:value-of select="Patient/@S"/></td>
          <td><b>Birth date</b></td><td><xsl:call-template name="date"><xsl:with-param name="da" select="string(Patient/@B)"/></xsl:call-template></td></tr>
      <tr><td><b>Study date</b></td><td><xsl:call-template name="date"><xsl:with-param name="da" select="string(Study/@Date)"/></xsl:call-template></td>
          <td><b>Accession</b></td><td><xsl:value-of select="Study/@Accession"/></td></tr>
      <tr><td><b>Completion</b></td><td><xsl:value-of select="Document/@Completion"/></td>
          <td><b>Verification</b></td><td><xsl:value-of select="Document/@Verification"/></td></tr>
    </table>
    <hr/>
    <xsl:apply-templates select="Content/Item"/>
  </xsl:template>

  <xsl:template match="Item[@Type='CONTAINER']">
    <h3><img src="section.gif" alt=""/><xsl:value-of select="concat(' ', @Concept)"/></h3>
    <div style="margin-left: 16px"><xsl:apply-templates select="Item"/></div>
  </xsl:template>

  <xsl:template match="Item">
    <p><b><xsl:value-of select="@Concept"/></b><xsl:if test="@Concept != ''">: </xsl:if><xsl:apply-templates select="Text"/>
       <xsl:if test="Notice"><i><font color="#8C1F1F"><xsl:value-of select="Notice"/></font></i></xsl:if></p>
    <xsl:if test="Item"><div style="margin-left: 16px"><xsl:apply-templates select="Item"/></div></xsl:if>
  </xsl:template>
  <!-- A value in its form: dates as YYYY-MM-DD, times as HH:MM:SS, names as words. -->
  <xsl:template match="Text">
    <xsl:choose>
      <xsl:when test="@Form = 'date'"><xsl:call-template name="date"><xsl:with-param name="da" select="string(.)"/></xsl:call-template></xsl:when>
      <xsl:when test="@Form = 'time'"><xsl:call-template name="time"><xsl:with-param name="tm" select="string(.)"/></xsl:call-template></xsl:when>
      <xsl:when test="@Form = 'datetime'"><xsl:call-template name="date"><xsl:with-param name="da" select="substring(., 1, 8)"/></xsl:call-template><xsl:if test="string-length(.) &gt; 8"><xsl:value-of select="' '"/><xsl:call-template name="time"><xsl:with-param name="tm" select="substring(., 9)"/></xsl:call-template></xsl:if></xsl:when>
      <xsl:when test="@Form = 'name'"><xsl:call-template name="person"><xsl:with-param name="pn" select="string(.)"/></xsl:call-template></xsl:when>
      <xsl:otherwise><xsl:value-of select="."/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- YYYYMMDD as YYYY-MM-DD; other texts as they stand. -->
  <xsl:template name="date">
    <xsl:param name="da"/>
    <xsl:choose>
      <xsl:when test="string-length($da) = 8 and translate($da, '0123456789', '') = ''"><xsl:value-of select="concat(substring($da, 1, 4), '-', substring($da, 5, 2), '-', substring($da, 7, 2))"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$da"/></xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- HHMMSS.FFFFFF as HH:MM:SS.FFFFFF (the parts given); other texts as they stand. -->
  <xsl:template name="time">
    <xsl:param name="tm"/>
    <xsl:variable name="whole" select="substring-before(concat($tm, '.'), '.')"/>
    <xsl:choose>
      <xsl:when test="contains($tm, ':') or string-length($whole) &lt; 2 or translate($whole, '0123456789', '') != ''"><xsl:value-of select="$tm"/></xsl:when>
      <xsl:otherwise>
        <xsl:value-of select="substring($whole, 1, 2)"/>
        <xsl:if test="string-length($whole) &gt;= 4"><xsl:value-of select="concat(':', substring($whole, 3, 2))"/></xsl:if>
        <xsl:if test="string-length($whole) &gt;= 6"><xsl:value-of select="concat(':', substring($whole, 5, 2))"/></xsl:if>
        <xsl:value-of select="substring($tm, string-length($whole) + 1)"/>
      </xsl:otherwise>
    </xsl:choose>
  </xsl:template>

  <!-- family^given^middle^prefix^suffix as "prefix given middle family, suffix". -->
  <xsl:template name="person">
    <xsl:param name="pn"/>
    <xsl:variable name="alpha" select="substring-before(concat($pn, '='), '=')"/>
    <xsl:variable name="family" select="substring-before(concat($alpha, '^'), '^')"/>
    <xsl:variable name="r1" select="substring-after($alpha, '^')"/>
    <xsl:variable name="given" select="substring-before(concat($r1, '^'), '^')"/>
    <xsl:variable name="r2" select="substring-after($r1, '^')"/>
    <xsl:variable name="middle" select="substring-before(concat($r2, '^'), '^')"/>
    <xsl:variable name="r3" select="substring-after($r2, '^')"/>
    <xsl:variable name="prefix" select="substring-before(concat($r3, '^'), '^')"/>
    <xsl:variable name="suffix" select="substring-before(concat(substring-after($r3, '^'), '^'), '^')"/>
    <xsl:value-of select="normalize-space(concat($prefix, ' ', $given, ' ', $middle, ' ', $family))"/>
    <xsl:if test="$suffix != ''"><xsl:value-of select="concat(', ', $suffix)"/></xsl:if>
  </xsl:template>
</xsl:stylesheet>
