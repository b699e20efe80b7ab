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
      <!-- A person name's components are kept apart by "^": shown as words of one name. -->
      <tr><td><b>Patient</b></td><td><xsl:value-of select="normalize-space(translate(Patient/@N, '^', ' '))"/></td>
          <td><b>Patient ID</b></td><td><xsl:value-of select="Patient/@I"/></td></tr>
      <tr><td><b>Sex</b></td><td><xsl:value-of select="Patient/@S"/></td>
          <td><b>Birth date</b></td><td><xsl:value-of select="Patient/@B"/></td></tr>
      <tr><td><b>Study date</b></td><td><xsl:value-of select="Study/@Date"/></td>
          <td><b>Accession</b></td><td><xsl:value-of select="Study/@Accession"/></td></tr>
      <tr><td><b>Completion</b></td><td><xsl:value-of select="Document/@Completion"/></td>
          <td><b>Verification</b></td><td><xsl:value-of select="Document/@Verification"/></td></tr>
    </table>
    <hr/>
    <xsl:apply-templates select="Content/Item"/>
  </xsl:template>

  <xsl:template match="Item[@Type='CONTAINER']">
    <h3><img src="section.gif" alt=""/><xsl:text> </xsl:text><xsl:value-of select="@Concept"/></h3>
    <div style="margin-left: 16px"><xsl:apply-templates select="Item"/></div>
  </xsl:template>

  <xsl:template match="Item">
    <p><b><xsl:value-of select="@Concept"/></b><xsl:if test="@Concept != ''">: </xsl:if><xsl:value-of select="Text"/></p>
    <xsl:if test="Item"><div style="margin-left: 16px"><xsl:apply-templates select="Item"/></div></xsl:if>
  </xsl:template>
</xsl:stylesheet>
